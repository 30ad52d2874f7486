import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// "Penjualan": range chips and the bar chart of a menu item's sales.
ColumnLayout {
    id: root

    required property var detail
    spacing: 10

    SectionBlock { Layout.fillWidth: true; title: root.detail.text.sales; subtitle: root.detail.salesSubtitle }
    Flow {
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: root.detail.rangeOptions
            Rectangle {
                required property var modelData
                objectName: "rangeChip_" + modelData.index
                height: 32
                width: chip.implicitWidth + 24
                radius: 16
                color: modelData.selected ? Theme.colors.secondaryContainer : Theme.colors.surfaceContainerHigh
                Text {
                    id: chip
                    anchors.centerIn: parent
                    text: modelData.label
                    font: Theme.font(Theme.LabelLarge, { weight: modelData.selected ? 600 : 500 })
                    color: modelData.selected ? Theme.colors.onSurface : Theme.colors.onSurfaceVariant
                }
                MouseArea { anchors.fill: parent; onClicked: root.detail.salesRange = modelData.index }
            }
        }
    }
    BusyIndicator { visible: root.detail.salesWaiting; running: visible; Layout.alignment: Qt.AlignHCenter; implicitWidth: 24; implicitHeight: 24 }
    Text {
        visible: !root.detail.salesWaiting && !root.detail.hasSales
        Layout.alignment: Qt.AlignHCenter
        text: root.detail.text.noSales
        font: Theme.bodyMedium
        color: Theme.colors.onSurfaceVariant
    }
    Item {
        objectName: "salesChart"
        visible: root.detail.hasSales
        Layout.fillWidth: true
        implicitHeight: 76 + 6 + 16
        Row {
            id: bars
            width: parent.width
            height: 76
            Repeater {
                model: root.detail.salesBars
                Item {
                    required property var modelData
                    required property int index
                    width: bars.width / Math.max(1, root.detail.salesBars.length)
                    height: 76
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: bar.top
                        anchors.bottomMargin: 2
                        text: modelData.quantity
                        font: Theme.labelSmall
                        color: Theme.colors.onSurfaceVariant
                    }
                    Rectangle {
                        id: bar
                        objectName: "salesBar_" + index
                        anchors.bottom: parent.bottom
                        x: 2
                        width: parent.width - 4
                        height: modelData.height
                        radius: 3
                        color: modelData.positive ? Theme.colors.primary : Theme.alpha(Theme.colors.outline, 0.35)
                        ToolTip.text: modelData.tooltip
                    }
                    Text {
                        y: 82
                        visible: modelData.label.length > 0
                        text: modelData.label
                        font: Theme.labelSmall
                        color: Theme.colors.onSurfaceVariant
                    }
                }
            }
        }
    }
}
