import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui
import "qrc:/varnoq/features/settings/qml"

// The printed receipt of a sale on its paper, and its reprint.
Item {
    id: root

    property QtObject view
    signal back()
    signal closeRequested()

    Component.onDestruction: if (view) view.close()

    function openPrinterSheet() {
        Overlays.showAppSheet(root, printerSheet, { controller: root.view.createPrinterSheet(root) });
    }

    Component {
        id: printerSheet
        PrinterSheet {}
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PaneHeader {
            Layout.fillWidth: true
            title: root.view ? root.view.text.title : ""
            closable: true
            onClose: root.closeRequested()
            leading: IconButton {
                objectName: "receiptBack"
                iconName: "arrow-left"
                tooltip: root.view ? root.view.text.back : ""
                onClicked: root.back()
            }
        }

        Flickable {
            id: flick
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: reveal.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            MotionReveal {
                id: reveal
                y: 16
                width: flick.width
                implicitHeight: root.view && root.view.ready ? paper.implicitHeight : 240
                revealKey: root.view && root.view.ready ? "ready" : "loading"
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: root.view && !root.view.ready && root.view.message.length === 0
                    running: visible
                }
                ReceiptPaper {
                    id: paper
                    objectName: "receiptPaper"
                    visible: root.view && root.view.ready
                    width: parent.width
                    paper: root.view ? root.view.paper : null
                }
            }
        }

        Text {
            objectName: "receiptMessage"
            visible: root.view && root.view.message.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 8
            text: root.view ? root.view.message : ""
            font: Theme.bodyMedium
            color: Theme.colors.error
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8
            FilledButton {
                objectName: "receiptPrint"
                visible: root.view && root.view.hasPrinter
                Layout.fillWidth: true
                enabled: root.view && root.view.ready && !root.view.printing
                text: root.view ? (root.view.printing ? root.view.text.printing : root.view.text.print) : ""
                iconName: root.view && root.view.printing ? "" : "printer"
                onClicked: root.view.print()
                BusyIndicator {
                    visible: root.view && root.view.printing
                    running: visible
                    width: 16; height: 16
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                }
            }
            Rectangle {
                visible: root.view && root.view.hasPrinter
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: Theme.colors.outlineVariant
                IconButton {
                    objectName: "receiptPrinterSettings"
                    anchors.centerIn: parent
                    iconName: "gear"
                    tooltip: root.view ? root.view.text.setupPrinter : ""
                    onClicked: root.openPrinterSheet()
                }
            }
            OutlinedButton {
                objectName: "receiptSetupPrinter"
                visible: root.view && !root.view.hasPrinter
                Layout.fillWidth: true
                text: root.view ? root.view.text.setupPrinter : ""
                iconName: "printer"
                onClicked: root.openPrinterSheet()
            }
        }
    }
}
