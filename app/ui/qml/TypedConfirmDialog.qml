import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Varnoq.Ui

// Confirmation of a destructive reset by typing a word (shown through
// Overlays.showTypedConfirm): the confirm button, in the error colours, is
// enabled only while the field, trimmed and upper-cased, equals `requiredWord`.
// Closes with true (confirmed) or false ("Batal"); the barrier gives undefined.
Popup {
    id: dialog

    property string title
    property string body
    property string fieldLabel
    property string requiredWord: "HAPUS"
    property string confirmLabel
    property var result
    signal finished(var result)

    readonly property bool matches: Kit.typedConfirmMatches(field.text, requiredWord)
    readonly property var settings: Theme.components.dialog
    readonly property real hostWidth: parent ? parent.width : 0
    readonly property real hostHeight: parent ? parent.height : 0

    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.max(280, Math.min(420, hostWidth - 48))
    anchors.centerIn: parent
    padding: 24

    function done(value) {
        result = value;
        close();
    }

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.35) }
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Motion.duration(150) }
        NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: Motion.duration(150) }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: Motion.duration(100) }
    }
    onOpened: field.forceActiveFocus()
    onClosed: finished(result)

    background: Rectangle {
        radius: dialog.settings.radius
        color: dialog.settings.background
        border.width: dialog.settings.borderWidth
        border.color: dialog.settings.borderColor
    }

    contentItem: ColumnLayout {
        spacing: 0
        Text {
            Layout.fillWidth: true
            text: dialog.title
            font: Theme.headlineSmall
            color: Theme.colors.onSurface
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 16
            text: dialog.body
            font: Theme.bodyMedium
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        AppTextField {
            id: field
            objectName: "typedConfirmField"
            Layout.fillWidth: true
            Layout.topMargin: 16
            label: dialog.fieldLabel
            inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
            onTextEdited: {
                const upper = text.toUpperCase();
                if (upper !== text) {
                    const at = cursorPosition;
                    text = upper;
                    cursorPosition = at;
                }
            }
            onAccepted: if (dialog.matches) dialog.done(true)
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 24
            spacing: 8
            Item { Layout.fillWidth: true }
            TextButton {
                objectName: "typedConfirmCancel"
                text: Kit.text.cancel
                onClicked: dialog.done(false)
            }
            FilledButton {
                objectName: "typedConfirmButton"
                text: dialog.confirmLabel
                enabled: dialog.matches
                fillColor: Theme.colors.error
                labelColor: Theme.colors.onError
                onClicked: dialog.done(true)
            }
        }
    }
}
