import QtQuick
import Varnoq.Ui

// The look of a sliding panel: top corners rounded (20), hairline along the
// top, surfaceContainerLowest, a soft shadow cast upward.
Item {
    id: root

    default property alias content: inner.data

    implicitWidth: inner.childrenRect.width
    implicitHeight: inner.childrenRect.height

    BoxShadowView {
        anchors.fill: parent
        anchors.margins: -extent
        radius: 20
        color: Theme.alpha(Theme.shadowColor, 0.1)
        offsetY: -6
        blurRadius: 24
    }
    Rectangle {
        id: shape
        anchors.fill: parent
        anchors.bottomMargin: -radius
        radius: 20
        color: Theme.colors.surfaceContainerLowest
        border.width: 1
        border.color: Theme.hairline
    }
    Rectangle {
        // Squares the bottom corners and hides the border's lower part.
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.min(parent.height, 24)
        color: Theme.colors.surfaceContainerLowest
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.topMargin: 1
        clip: true
    }
}
