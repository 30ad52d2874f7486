import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Varnoq.Ui

// A question with "Batal" and one filled button: `answered(true)` only for
// the filled button; "Batal", a tap outside and Escape give false.
Popup {
    id: dialog

    property string title
    property string body
    property string confirmText
    property bool destructive: false
    signal answered(bool result)
    property bool result: false

    parent: T.Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: parent
    width: Math.max(Math.min(420, (parent ? parent.width : 420) - 48), Math.min(280, parent ? parent.width - 16 : 280))
    padding: 24

    onAboutToShow: result = false
    onClosed: answered(result)

    function finish(value) {
        result = value;
        close();
    }

    background: Rectangle {
        radius: Theme.components.dialog.radius
        color: Theme.components.dialog.background
        border.width: Theme.components.dialog.borderWidth
        border.color: Theme.components.dialog.borderColor
    }
    T.Overlay.modal: Rectangle { color: Theme.alpha(Theme.colors.scrim, 0.4) }

    contentItem: Column {
        width: dialog.availableWidth
        spacing: 16
        Text {
            width: parent.width
            text: dialog.title
            font: Theme.headlineSmall
            color: Theme.colors.onSurface
            wrapMode: Text.WordWrap
        }
        Text {
            width: parent.width
            text: dialog.body
            font: Theme.bodyMedium
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.WordWrap
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            TextButton {
                objectName: "questionCancel"
                anchors.verticalCenter: parent.verticalCenter
                text: shell.strings.commonCancel
                onClicked: dialog.finish(false)
            }
            FilledButton {
                objectName: "questionConfirm"
                text: dialog.confirmText
                fillColor: dialog.destructive ? Theme.colors.error : Theme.colors.primary
                labelColor: dialog.destructive ? Theme.colors.onError : Theme.colors.onPrimary
                onClicked: dialog.finish(true)
            }
        }
    }
}
