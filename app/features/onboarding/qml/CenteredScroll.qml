import QtQuick
import QtQuick.Controls.Basic

// A vertical scroll whose content is centred in the visible height and
// kept within `maxWidth`, `margin` from the edges.
Flickable {
    id: root

    property real margin: 24
    property real maxWidth: 440
    default property alias content: holder.data

    contentWidth: width
    contentHeight: Math.max(height, holder.childrenRect.height + 2 * margin)
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Item {
        id: holder
        width: Math.min(root.maxWidth, root.width - 2 * root.margin)
        height: childrenRect.height
        x: (root.width - width) / 2
        y: Math.max(root.margin, (root.height - height) / 2)
    }
}
