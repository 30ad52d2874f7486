import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// Where to send and what: the number line (when known) and the prepared
// message as selectable text.
ColumnLayout {
    id: root
    property string number
    property string message

    spacing: 8
    RowLayout {
        visible: root.number.length > 0
        spacing: 8
        VarnoqIcon {
            icon: "chat-circle"
            size: 18
            color: Theme.colors.onSurfaceVariant
        }
        Text {
            objectName: "phoneSendTo"
            text: root.number
            font: Theme.font(Theme.BodyMedium, { weight: 600 })
            color: Theme.colors.onSurface
        }
    }
    Rectangle {
        Layout.fillWidth: true
        radius: 12
        color: Theme.colors.surfaceContainerLowest
        border.width: 1
        border.color: Theme.hairline
        implicitHeight: messageText.implicitHeight + 24
        TextEdit {
            id: messageText
            objectName: "phoneMessage"
            anchors.fill: parent
            anchors.margins: 12
            readOnly: true
            selectByMouse: true
            text: root.message
            font: Theme.bodyMedium
            color: Theme.colors.onSurface
            wrapMode: TextEdit.Wrap
        }
    }
}
