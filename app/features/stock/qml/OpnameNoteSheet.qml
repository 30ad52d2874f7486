import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// "Catatan" in a sheet: the field edits the page's note in place.
ColumnLayout {
    id: root

    required property QtObject page
    property var sheet: null

    spacing: 0

    PaneHeader {
        Layout.fillWidth: true
        title: root.page.text.stockNoteLabel
        closable: true
        onClose: if (root.sheet) root.sheet.done(undefined)
    }
    AppTextField {
        objectName: "opnameNoteSheetField"
        Layout.fillWidth: true
        Layout.margins: 20
        label: root.page.text.stockNoteLabel
        text: root.page.note
        onTextEdited: root.page.note = text
        onAccepted: if (root.sheet) root.sheet.done(undefined)
    }
    FilledButton {
        objectName: "noteDone"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 20
        text: root.page.text.stockDone
        onClicked: if (root.sheet) root.sheet.done(undefined)
    }
}
