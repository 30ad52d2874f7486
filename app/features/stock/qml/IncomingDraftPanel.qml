import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The phone's sliding panel of the receive tab: the header ("Barang
// diterima" and the counts), the lines, supplier and note, the save button.
ColumnLayout {
    id: root

    required property QtObject page
    property real areaHeight: 800
    signal editPrice(string key)
    signal editMeta()

    spacing: 0
    implicitHeight: header.implicitHeight + Math.max(list.contentHeight, 120) + 1 + bottom.implicitHeight + 24
    height: Math.min(implicitHeight, areaHeight)

    PanelHeader {
        id: header
        objectName: "stockPanelHeader"
        Layout.fillWidth: true
        expanded: root.page.panelOpen
        onExpandRequested: open => root.page.panelOpen = open
        onDragged: delta => root.page.pullPanel(delta)
        onDragEnded: velocity => root.page.settlePanel(velocity)
        RowLayout {
            anchors.fill: parent
            spacing: 12
            VarnoqIcon { icon: "truck"; size: 22; color: Theme.colors.onSurfaceVariant }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    Layout.fillWidth: true
                    text: root.page.text.incomingReceived
                    font: Theme.bodySmall
                    color: Theme.colors.onSurfaceVariant
                    elide: Text.ElideRight
                }
                Text {
                    Layout.fillWidth: true
                    text: root.page.draftSummary
                    font: Theme.font(Theme.TitleMedium, { weight: 700 })
                    color: Theme.colors.onSurface
                    elide: Text.ElideRight
                }
            }
        }
    }
    ScrollPull {
        Layout.fillWidth: true
        Layout.fillHeight: true
        flickable: list
        onPulled: delta => root.page.pullPanel(delta)
        onReleased: velocity => root.page.settlePanel(velocity)
        IncomingDraftList {
            id: list
            page: root.page
            onEditPrice: key => root.editPrice(key)
        }
    }
    Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }
    ColumnLayout {
        id: bottom
        Layout.fillWidth: true
        Layout.margins: 12
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        spacing: 8
        StockSummaryRow {
            objectName: "incomingMetaSummary"
            Layout.fillWidth: true
            text: root.page.metaSummary
            muted: root.page.metaEmpty
            accessibleName: root.page.text.incomingMetaTitle
            onClicked: root.editMeta()
        }
        IncomingSaveBlock {
            Layout.fillWidth: true
            page: root.page
            label: root.page.text.incomingSave
        }
    }
}
