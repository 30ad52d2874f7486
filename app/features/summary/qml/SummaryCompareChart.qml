import QtQuick
import QtQuick.Layouts
import Varnoq.Ui
import Varnoq.Summary

// The line chart of the comparison: a legend of both periods over the
// current line and the previous one dashed behind it.
ColumnLayout {
    id: root

    property var chart: ({})
    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        SummaryLegend {
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            colour: Theme.colors.primary
            label: root.chart.currentLabel || ""
        }
        SummaryLegend {
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            colour: Theme.alpha(Theme.colors.onSurfaceVariant, 0.7)
            label: root.chart.previousLabel || ""
            hollow: true
        }
        Item { Layout.fillWidth: true }
    }
    SummaryChartAxis {
        Layout.fillWidth: true
        chart: root.chart
        SummaryComparePainter {
            objectName: "comparePainter"
            anchors.fill: parent
            values: root.chart.values || []
            previousValues: root.chart.previousValues || []
            axisTop: root.chart.top || 1
            colour: Theme.colors.primary
            previousColour: Theme.alpha(Theme.colors.onSurfaceVariant, 0.7)
        }
    }
}
