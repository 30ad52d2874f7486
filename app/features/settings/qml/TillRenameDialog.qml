import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Varnoq.Ui

// "Ubah nama kasir": one field of at most 40 characters. "Simpan" and Enter
// give the trimmed text unless it is empty; any other way out gives "".
Popup {
    id: dialog

    property string tillId
    property string currentName
    signal answered(string tillId, string name)
    property string result: ""
    readonly property var t: shell.strings

    parent: T.Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: parent
    width: Math.max(Math.min(420, (parent ? parent.width : 420) - 48), Math.min(280, parent ? parent.width - 16 : 280))
    padding: 24

    onAboutToShow: {
        result = "";
        field.text = currentName;
    }
    onOpened: field.forceActiveFocus()
    onClosed: answered(tillId, result)

    function save() {
        const name = page.savableName(field.text);
        if (name.length === 0)
            return;
        result = name;
        close();
    }
    property var page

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
            text: dialog.t.tillsRename
            font: Theme.headlineSmall
            color: Theme.colors.onSurface
            wrapMode: Text.WordWrap
        }
        AppTextField {
            id: field
            objectName: "tillNameField"
            width: parent.width
            label: dialog.t.tillsRename
            maximumLength: 40
            inputMethodHints: Qt.ImhNoPredictiveText
            onAccepted: dialog.save()
        }
        Text {
            width: parent.width
            text: dialog.t.tillsRenameHint
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.WordWrap
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            TextButton {
                objectName: "tillRenameCancel"
                text: dialog.t.commonCancel
                onClicked: dialog.close()
            }
            FilledButton {
                objectName: "tillRenameSave"
                text: dialog.t.tillsSave
                enabled: field.text.trim().length > 0
                onClicked: dialog.save()
            }
        }
    }
}
