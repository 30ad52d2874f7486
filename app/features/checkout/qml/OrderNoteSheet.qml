import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// "Catatan pesanan" (inside an AppSheet): closes with the trimmed text, an
// empty text ("Kosongkan") or nothing (closed).
ColumnLayout {
    id: root

    property string note
    // The controller's limit; typing or pasting past it is cut there.
    property int maxLength: 200
    property var texts: ({})
    property var sheet: null

    spacing: 0
    Component.onCompleted: { field.text = note; field.forceActiveFocus(); }

    PaneHeader {
        Layout.fillWidth: true
        title: root.texts.noteTitle
        closable: true
        onClose: if (root.sheet) root.sheet.done(undefined)
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.margins: 20
        spacing: 12
        TextArea {
            id: field
            objectName: "noteField"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(Math.max(contentHeight + topPadding + bottomPadding, 72), 120)
            placeholderText: root.texts.noteHint
            wrapMode: TextEdit.Wrap
            font: Theme.bodyLarge
            color: Theme.colors.onSurface
            inputMethodHints: Qt.ImhNoPredictiveText
            padding: 14
            onTextChanged: if (text.length > root.maxLength) { const p = cursorPosition; text = text.slice(0, root.maxLength); cursorPosition = Math.min(p, root.maxLength); }
            background: Rectangle {
                radius: 12
                color: Theme.colors.surfaceContainerLowest
                border.width: field.activeFocus ? 1.4 : 1
                border.color: field.activeFocus ? Theme.colors.primary : Theme.colors.outlineVariant
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            OutlinedButton {
                objectName: "noteClear"
                visible: root.note.trim().length > 0
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: root.texts.clear
                onClicked: if (root.sheet) root.sheet.done("")
            }
            FilledButton {
                objectName: "noteSave"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                text: root.texts.noteSave
                onClicked: if (root.sheet) root.sheet.done(field.text.trim())
            }
        }
    }
}
