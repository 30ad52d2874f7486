import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Varnoq.Ui

// "Buang ...?": only the filled button answers yes; "Batal", Escape and a
// tap outside answer no. `answered(yes)` fires once per opening.
Popup {
    id: dialog

    property string title
    property string body
    property string cancelLabel
    property string confirmLabel
    property bool answer: false
    signal answered(bool yes)

    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: T.Overlay.overlay
    width: Math.min(400, (parent ? parent.width : 400) - 48)
    padding: 24

    onAboutToShow: answer = false
    function answerWith(value) {
        answer = value;
        close();
    }
    onClosed: answered(answer)

    background: Rectangle {
        radius: Theme.components.dialog.radius
        color: Theme.components.dialog.background
        border.width: Theme.components.dialog.borderWidth
        border.color: Theme.components.dialog.borderColor
    }

    contentItem: ColumnLayout {
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: dialog.title
            font: Theme.font(Theme.TitleLarge, { weight: 600 })
            color: Theme.colors.onSurface
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            text: dialog.body
            font: Theme.bodyMedium
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8
            Item { Layout.fillWidth: true }
            TextButton {
                objectName: "discardCancel"
                text: dialog.cancelLabel
                onClicked: dialog.answerWith(false)
            }
            FilledButton {
                objectName: "discardConfirm"
                text: dialog.confirmLabel
                onClicked: dialog.answerWith(true)
            }
        }
    }
}
