import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// "Tambah kategori" / "Ubah kategori": one name and "Simpan".
ColumnLayout {
    id: root

    required property var controller
    signal saved(string categoryId)

    readonly property var c: controller
    spacing: 0
    Connections {
        target: root.c
        function onSaved(id) { root.saved(id) }
    }
    Component.onCompleted: nameField.focusInput()
    // Shown in a sheet: the name takes the keys once the sheet is up.
    onVisibleChanged: if (visible) nameField.focusInput()

    PaneHeader { Layout.fillWidth: true; title: root.c.title; closable: !root.c.saving; onClose: if (root.sheet) root.sheet.done(undefined) }
    property var sheet: null
    WizardField {
        id: nameField
        objectName: "categoryName"
        Layout.margins: 20
        label: root.c.text.name
        text: root.c.name
        error: root.c.errorText
        onTextEdited: root.c.name = text
        onAccepted: if (!root.c.saving) root.c.save()
    }
    FilledButton {
        objectName: "categorySave"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 20
        text: root.c.saveLabel
        enabled: !root.c.saving
        onClicked: root.c.save()
    }
}
