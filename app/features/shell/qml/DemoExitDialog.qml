import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Varnoq.Ui

// "Keluar dari mode demo?": Batal gives false, "Keluar dan hapus" true, a
// tap outside or Escape no answer.
Popup {
    id: dialog
    objectName: "demoExitDialog"
    signal answered(var result)
    property var result: undefined
    readonly property var t: shell.strings

    parent: T.Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: parent
    width: Math.min(400, (parent ? parent.width : 400) - 48)
    padding: 24

    onAboutToShow: result = undefined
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
            text: dialog.t.demoExitTitle
            font: Theme.headlineSmall
            color: Theme.colors.onSurface
            wrapMode: Text.WordWrap
        }
        Text {
            width: parent.width
            text: dialog.t.demoExitBody
            font: Theme.bodyMedium
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.WordWrap
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            TextButton {
                objectName: "demoExitCancel"
                text: dialog.t.commonCancel
                onClicked: dialog.finish(false)
            }
            FilledButton {
                objectName: "demoExitConfirm"
                text: dialog.t.demoExitConfirm
                onClicked: dialog.finish(true)
            }
        }
    }
}
