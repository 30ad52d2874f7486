import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// One sale: header, total and status, who and how, lines, figures, order
// details, and the actions (receipt, void). The receipt view replaces it in
// place while shown.
Item {
    id: root

    property QtObject detail
    property bool embedded: true
    signal closeRequested()

    readonly property var flickable: detail && !detail.showReceipt ? flick : null
    implicitHeight: detail && detail.showReceipt ? 2000
                  : header.implicitHeight + body.implicitHeight + actions.implicitHeight + 34
    Component.onDestruction: if (detail) detail.close()

    Connections {
        target: root.detail
        function onCloseRequested() { root.closeRequested(); }
        function onSnackRequested(message, error) { Overlays.showAppSnackBar(root, message, { error: error }); }
        function onReasonRequested() { voidDialog.openFor(); }
    }

    Loader {
        objectName: "receiptViewSlot"
        anchors.fill: parent
        active: root.detail && root.detail.showReceipt
        sourceComponent: ReceiptView {
            id: receiptView
            view: root.detail.createReceiptView(receiptView)
            onBack: root.detail.showReceipt = false
            onCloseRequested: root.closeRequested()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: root.detail && !root.detail.showReceipt
        spacing: 0

        PaneHeader {
            id: header
            objectName: "saleDetailHeader"
            Layout.fillWidth: true
            title: root.detail ? root.detail.text.title : ""
            subtitle: root.detail ? root.detail.subtitle : ""
            closable: true
            onClose: root.closeRequested()
        }

        Flickable {
            id: flick
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: body.implicitHeight
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body
                width: flick.width
                spacing: 10

                Item { Layout.preferredHeight: 6 }

                RowLayout {
                    visible: root.detail && root.detail.queue.length > 0
                    Layout.leftMargin: 20
                    spacing: 8
                    Text {
                        text: root.detail ? root.detail.text.queueNumber : ""
                        font: Theme.bodyMedium
                        color: Theme.colors.onSurfaceVariant
                    }
                    StatusPill {
                        label: root.detail ? root.detail.queue : ""
                        background: Theme.colors.primaryContainer
                        foreground: Theme.colors.onPrimaryContainer
                    }
                }

                Text {
                    objectName: "saleDetailTotal"
                    Layout.leftMargin: 20
                    text: root.detail ? root.detail.total : ""
                    font: Theme.font(Theme.HeadlineMedium, { weight: 700, tabular: true })
                    color: root.detail && root.detail.voided ? Theme.colors.onSurfaceVariant : Theme.colors.onSurface
                    Rectangle {
                        visible: root.detail && root.detail.voided
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 2
                        color: Theme.colors.onSurfaceVariant
                    }
                }

                RowLayout {
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    spacing: 6
                    VarnoqIcon {
                        icon: root.detail ? root.detail.statusIcon : ""
                        size: 14
                        color: root.detail && root.detail.voided ? Theme.colors.error : Theme.colors.onSurfaceVariant
                    }
                    Text {
                        objectName: "saleDetailStatus"
                        Layout.fillWidth: true
                        text: root.detail ? root.detail.statusText : ""
                        font: Theme.font(Theme.BodyMedium, { weight: 600 })
                        color: root.detail && root.detail.voided ? Theme.colors.error : Theme.colors.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                }

                Text {
                    visible: text.length > 0
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    text: root.detail ? root.detail.voidReason : ""
                    font: Theme.bodyMedium
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    spacing: 6
                    VarnoqIcon { icon: "user"; size: 16; color: Theme.colors.onSurfaceVariant }
                    Text {
                        Layout.fillWidth: true
                        text: root.detail ? root.detail.staffName : ""
                        font: Theme.bodyMedium
                        color: Theme.colors.onSurface
                        elide: Text.ElideRight
                    }
                    VarnoqIcon { icon: root.detail ? root.detail.methodIcon : ""; size: 16; color: Theme.colors.onSurfaceVariant }
                    Text {
                        text: root.detail ? root.detail.methodLabel : ""
                        font: Theme.bodyMedium
                        color: Theme.colors.onSurface
                    }
                }

                Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.hairline }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    spacing: 6
                    VarnoqIcon { icon: "package"; size: 16; color: Theme.colors.onSurfaceVariant }
                    Text {
                        Layout.fillWidth: true
                        text: root.detail ? root.detail.text.items : ""
                        font: Theme.font(Theme.BodyMedium, { weight: 600 })
                        color: Theme.colors.onSurface
                    }
                    Text {
                        text: root.detail ? root.detail.itemCount : ""
                        font: Theme.bodyMedium
                        color: Theme.colors.onSurfaceVariant
                    }
                }

                BusyIndicator {
                    visible: root.detail && root.detail.itemsState === "loading"
                    running: visible
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                }
                RowLayout {
                    visible: root.detail && root.detail.itemsState === "error"
                    Layout.leftMargin: 20
                    Text {
                        text: root.detail ? root.detail.text.itemsFailed : ""
                        font: Theme.bodyMedium
                        color: Theme.colors.error
                    }
                    TextButton {
                        objectName: "saleItemsRetry"
                        text: root.detail ? root.detail.text.retry : ""
                        onClicked: root.detail.reloadItems()
                    }
                }
                // The rows stand in positioners, not in the layout itself:
                // they are made anew on every change of the detail (its
                // receipt loading, a sync), and a layout that holds a
                // Repeater's rows directly can still lay out a row after it
                // was destroyed.
                Column {
                    visible: itemRows.count > 0
                    Layout.fillWidth: true
                    spacing: 10
                    Repeater {
                        id: itemRows
                        model: root.detail && root.detail.itemsState === "ready" ? root.detail.items : []
                        delegate: HistorySaleItemRow {
                            required property var modelData
                            x: 20
                            width: parent ? parent.width - 40 : 0
                            item: modelData
                        }
                    }
                }

                Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.hairline }

                Column {
                    visible: figureRows.count > 0
                    Layout.fillWidth: true
                    spacing: 10
                    Repeater {
                        id: figureRows
                        model: root.detail ? root.detail.figures : []
                        delegate: DetailRow {
                            required property var modelData
                            x: 20
                            width: parent ? parent.width - 40 : 0
                            label: modelData.label
                            value: modelData.value
                            strong: modelData.strong
                        }
                    }
                }

                Rectangle {
                    visible: root.detail && root.detail.orderRows.length > 0
                    Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.hairline
                }
                Column {
                    visible: orderRowsShown.count > 0
                    Layout.fillWidth: true
                    spacing: 10
                    Repeater {
                        id: orderRowsShown
                        model: root.detail ? root.detail.orderRows : []
                        delegate: DetailRow {
                            required property var modelData
                            x: 20
                            width: parent ? parent.width - 40 : 0
                            label: modelData.label
                            value: modelData.value
                            icon: modelData.icon
                        }
                    }
                }
                Item { Layout.preferredHeight: 8 }
            }
        }

        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.hairline }

        GridLayout {
            id: actions
            readonly property bool both: root.detail && !root.detail.voided
            readonly property bool side: width >= 320
            Layout.fillWidth: true
            Layout.margins: 16
            columns: both && side ? 2 : 1
            columnSpacing: 12
            rowSpacing: 8
            FilledButton {
                objectName: "saleReceiptButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: root.detail ? root.detail.text.receipt : ""
                iconName: "receipt"
                onClicked: root.detail.showReceipt = true
            }
            OutlinedButton {
                objectName: "saleVoidButton"
                visible: actions.both
                enabled: root.detail && !root.detail.voiding
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: root.detail ? root.detail.text.voidSale : ""
                onClicked: root.detail.requestVoid()
                contentItem: Item {
                    implicitWidth: voidRow.implicitWidth
                    implicitHeight: voidRow.implicitHeight
                    Row {
                        id: voidRow
                        anchors.centerIn: parent
                        spacing: 8
                        VarnoqIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            icon: "prohibit"
                            size: 18
                            color: voidLabel.color
                        }
                        Text {
                            id: voidLabel
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.detail ? root.detail.text.voidSale : ""
                            font: Theme.font(Theme.LabelLarge, { weight: 600 })
                            color: root.detail && !root.detail.voiding ? Theme.colors.error : Theme.disabledColor
                        }
                    }
                }
            }
        }
    }

    VoidSaleDialog {
        id: voidDialog
        detail: root.detail
        host: Overlays.hostOf(root)
    }
}
