import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The on-screen receipt: a paper card sized for the paper width, the logo
// preview and the receipt text, both from `paper` (a ReceiptPaperController,
// in adopt or render mode).
Item {
    id: root

    property QtObject paper
    // Measured again when the width or the paper's columns change.
    readonly property var metrics: paper && paper.columns > 0 ? paper.metrics(width)
                                                               : ({ paperWidth: 0, margin: 0, fontSize: 12 })

    implicitHeight: card.height

    Rectangle {
        id: card
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        width: root.metrics.paperWidth
        height: column.implicitHeight + 96
        color: Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.outlineVariant
        radius: 8

        Column {
            id: column
            x: root.metrics.margin
            y: 48
            width: card.width - 2 * root.metrics.margin
            spacing: 0

            ImageBytesView {
                objectName: "receiptLogo"
                visible: root.paper && root.paper.hasLogo
                width: parent.width
                height: visible ? parent.width * root.paper.logoAspect : 0
                bytes: root.paper ? root.paper.logo : ""
            }
            Item {
                visible: !root.paper || !root.paper.hasText
                width: parent.width
                height: 72
                BusyIndicator { anchors.centerIn: parent; running: parent.visible }
            }
            ReceiptPaperText {
                objectName: "receiptText"
                visible: root.paper && root.paper.hasText
                width: parent.width
                text: root.paper ? root.paper.text : ""
                fontSize: root.metrics.fontSize
            }
        }
    }
}
