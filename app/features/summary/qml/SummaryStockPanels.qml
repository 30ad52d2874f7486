import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The three latest goods receipts and stock counts: side by side when wide,
// else one above the other.
Item {
    id: root

    property var stock: ({})
    property var strings: ({})
    property bool wide: false
    readonly property real half: Math.floor((width - 16) / 2)

    implicitHeight: wide ? Math.max(deliveries.height, opnames.height) : deliveries.height + 16 + opnames.height

    SummaryPanel {
        id: deliveries
        objectName: "deliveriesPanel"
        width: root.wide ? root.half : root.width
        title: root.strings.summaryDeliveries || ""
        BusyIndicator {
            visible: root.stock.deliveriesLoading === true
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            running: visible
        }
        Text {
            visible: root.stock.deliveriesLoading !== true && (root.stock.deliveries || []).length === 0
            Layout.fillWidth: true
            text: root.strings.summaryNoDeliveries || ""
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Repeater {
            model: root.stock.deliveriesLoading === true ? [] : (root.stock.deliveries || [])
            delegate: ColumnLayout {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                Rectangle { visible: index > 0; Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.hairline }
                Text {
                    Layout.topMargin: 8
                    text: modelData.time
                    font: Theme.bodySmall
                    color: Theme.colors.onSurfaceVariant
                }
                Text {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    text: modelData.text
                    font: Theme.font(Theme.BodyMedium, { weight: 600 })
                    color: Theme.colors.onSurface
                    elide: Text.ElideRight
                }
            }
        }
    }

    SummaryPanel {
        id: opnames
        objectName: "opnamesPanel"
        x: root.wide ? root.width - root.half : 0
        y: root.wide ? 0 : deliveries.height + 16
        width: root.wide ? root.half : root.width
        title: root.strings.summaryOpnames || ""
        BusyIndicator {
            visible: root.stock.opnamesLoading === true
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            running: visible
        }
        Text {
            visible: root.stock.opnamesLoading !== true && (root.stock.opnames || []).length === 0
            Layout.fillWidth: true
            text: root.strings.summaryNoOpnames || ""
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Repeater {
            model: root.stock.opnamesLoading === true ? [] : (root.stock.opnames || [])
            delegate: ColumnLayout {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                Rectangle { visible: index > 0; Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.hairline }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8
                    spacing: 10
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Text {
                            text: modelData.time
                            font: Theme.bodySmall
                            color: Theme.colors.onSurfaceVariant
                        }
                        Text {
                            Layout.fillWidth: true
                            text: modelData.text
                            font: Theme.font(Theme.BodyMedium, { weight: 600 })
                            color: Theme.colors.onSurface
                            elide: Text.ElideRight
                        }
                    }
                    ColumnLayout {
                        spacing: 0
                        Text {
                            Layout.alignment: Qt.AlignRight
                            text: root.strings.summaryStockDifference || ""
                            font: Theme.bodySmall
                            color: Theme.colors.onSurfaceVariant
                        }
                        Text {
                            Layout.alignment: Qt.AlignRight
                            text: modelData.net
                            font: Theme.font(Theme.BodyMedium, { weight: 600 })
                            color: Theme.colors.onSurface
                        }
                    }
                }
            }
        }
    }
}
