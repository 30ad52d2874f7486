import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The wide right pane of the receive tab: "Barang diterima", the lines,
// supplier and note, and the save button.
ColumnLayout {
    id: root

    required property QtObject page
    signal editPrice(string key)

    spacing: 0

    PaneHeader {
        Layout.fillWidth: true
        title: root.page.text.incomingReceived
        subtitle: root.page.draftSummary
    }
    IncomingDraftList {
        Layout.fillWidth: true
        Layout.fillHeight: true
        page: root.page
        onEditPrice: key => root.editPrice(key)
    }
    Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }
    IncomingMetaFields {
        Layout.fillWidth: true
        Layout.margins: 16
        page: root.page
    }
    Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }
    IncomingSaveBlock {
        Layout.fillWidth: true
        Layout.margins: 16
        page: root.page
        label: root.page.text.incomingSave
    }
}
