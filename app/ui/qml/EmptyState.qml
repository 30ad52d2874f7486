import QtQuick
import Varnoq.Ui

// What stands in an empty list or a failed load: icon, title, message and an
// optional action, centred, at most 320 wide.
Item {
    id: root

    property string icon
    property string title
    property string message
    property alias action: actionSlot.data

    implicitWidth: Math.min(320, column.implicitWidth) + 48
    implicitHeight: column.implicitHeight + 48

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(320, root.width - 48)
        spacing: 0

        VarnoqIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            icon: root.icon
            size: 30
            color: Theme.alpha(Theme.colors.onSurfaceVariant, 0.6)
        }
        Item { width: 1; height: 12 }
        Text {
            width: parent.width
            text: root.title
            font: Theme.font(Theme.TitleSmall, { weight: 600 })
            color: Theme.colors.onSurface
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 4; visible: root.message.length > 0 }
        Text {
            visible: root.message.length > 0
            width: parent.width
            text: root.message
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 16; visible: actionSlot.children.length > 0 }
        Item {
            id: actionSlot
            visible: children.length > 0
            anchors.horizontalCenter: parent.horizontalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }
}
