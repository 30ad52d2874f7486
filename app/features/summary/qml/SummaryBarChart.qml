import QtQuick
import Varnoq.Ui

// Bars of the sales per bucket, scaled to the whole chart area.
SummaryChartAxis {
    id: root

    Row {
        anchors.fill: parent
        Repeater {
            model: (root.chart.bars || []).length
            delegate: Item {
                required property int index
                readonly property var bar: root.chart.bars[index]
                width: parent.width / Math.max(1, (root.chart.bars || []).length)
                height: parent.height
                SummaryBar {
                    objectName: "bar" + index
                    x: 1.5
                    width: Math.max(1, parent.width - 3)
                    anchors.bottom: parent.bottom
                    areaHeight: parent.height
                    fraction: bar ? bar.fraction : 0
                    colour: bar && !bar.zero ? Theme.colors.primary : Theme.alpha(Theme.colors.outlineVariant, 0.3)
                    last: bar ? bar.last : false
                    tooltip: bar ? bar.tooltip : ""
                }
            }
        }
    }
}
