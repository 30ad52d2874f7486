import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The chart of sales per bucket: bars, or with the comparison the line
// chart; the "Bandingkan" chip in the header; a text while there is nothing
// to draw.
SummaryPanel {
    id: root

    property var chart: ({})
    property var strings: ({})
    signal compareToggled(bool on)

    title: chart.title || ""
    trailing: FilterChip {
        objectName: "compareChip"
        text: root.strings.summaryCompare || ""
        selected: root.chart.compareSelected === true
        onToggled: on => root.compareToggled(on)
    }

    Text {
        objectName: "chartEmpty"
        visible: root.chart.empty === true
        Layout.fillWidth: true
        Layout.topMargin: 24
        Layout.bottomMargin: 24
        text: root.strings.summaryChartEmpty || ""
        font: Theme.bodyMedium
        color: Theme.colors.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    SummaryBarChart {
        visible: root.chart.empty !== true && root.chart.showComparison !== true
        Layout.fillWidth: true
        Layout.topMargin: 8
        chart: root.chart
    }
    SummaryCompareChart {
        visible: root.chart.empty !== true && root.chart.showComparison === true
        Layout.fillWidth: true
        Layout.topMargin: 8
        chart: root.chart
    }
}
