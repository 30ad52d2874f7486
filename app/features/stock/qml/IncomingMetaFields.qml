import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// Supplier and note of the delivery, stacked.
ColumnLayout {
    id: root

    required property QtObject page
    readonly property var t: page.text

    spacing: 8

    AppTextField {
        objectName: "incomingSupplier"
        Layout.fillWidth: true
        label: root.t.incomingSupplier
        text: root.page.supplier
        inputMethodHints: Qt.ImhNoPredictiveText
        onTextEdited: root.page.supplier = text
        onAccepted: noteField.forceActiveFocus()
    }
    AppTextField {
        id: noteField
        objectName: "incomingNote"
        Layout.fillWidth: true
        label: root.t.stockNoteLabel
        text: root.page.note
        onTextEdited: root.page.note = text
    }
}
