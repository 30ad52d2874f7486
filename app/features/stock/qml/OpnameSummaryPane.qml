import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The wide right pane of the count tab: "Hasil hitung", the counted lines,
// the note and the save button.
ColumnLayout {
    id: root

    required property QtObject page

    spacing: 0

    PaneHeader {
        Layout.fillWidth: true
        title: root.page.text.opnameResult
        subtitle: root.page.draftSummary
    }
    OpnameDraftList {
        Layout.fillWidth: true
        Layout.fillHeight: true
        page: root.page
    }
    Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }
    AppTextField {
        objectName: "opnameNote"
        Layout.fillWidth: true
        Layout.margins: 16
        label: root.page.text.stockNoteLabel
        text: root.page.note
        onTextEdited: root.page.note = text
    }
    Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }
    IncomingSaveBlock {
        Layout.fillWidth: true
        Layout.margins: 16
        page: root.page
        label: root.page.text.opnameSave
    }
}
