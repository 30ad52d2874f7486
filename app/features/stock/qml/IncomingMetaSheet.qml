import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// "Supplier & catatan" in a sheet: the fields edit the page's texts in place.
ColumnLayout {
    id: root

    required property QtObject page
    property var sheet: null

    spacing: 0

    PaneHeader {
        Layout.fillWidth: true
        title: root.page.text.incomingMetaTitle
        closable: true
        onClose: if (root.sheet) root.sheet.done(undefined)
    }
    IncomingMetaFields {
        Layout.fillWidth: true
        Layout.margins: 20
        page: root.page
    }
    FilledButton {
        objectName: "metaDone"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 20
        text: root.page.text.stockDone
        onClicked: if (root.sheet) root.sheet.done(undefined)
    }
}
