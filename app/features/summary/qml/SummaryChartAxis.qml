import QtQuick
import Varnoq.Ui
import Varnoq.Summary

// The frame both charts share: a 32 x 168 column of tick labels, 8 px of
// space, the 160 px chart area over its grid, 6 px of space and the row of
// bucket labels.
Item {
    id: root

    property var chart: ({})
    default property alias content: area.data
    readonly property var labels: chart.labels || []

    implicitHeight: 168 + 6 + labelRow.height

    Item {
        id: tickColumn
        width: 32
        height: 168
        Repeater {
            model: root.chart.ticks || []
            delegate: Text {
                required property var modelData
                width: 32 - 8
                y: modelData.y
                text: modelData.text
                font: Theme.font(Theme.LabelSmall, {})
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignRight
                maximumLineCount: 1
            }
        }
    }
    Item {
        id: areaFrame
        x: 40
        width: root.width - 40
        height: 160
        SummaryGridPainter {
            objectName: "gridPainter"
            anchors.fill: parent
            ticks: root.chart.tickValues || []
            lineColour: Theme.alpha(Theme.colors.outlineVariant, 0.5)
            baselineColour: Theme.alpha(Theme.colors.outlineVariant, 0.8)
        }
        Item {
            id: area
            anchors.fill: parent
        }
    }
    Row {
        id: labelRow
        x: 40
        y: 160 + 6
        width: root.width - 40
        height: 16
        Repeater {
            model: root.labels
            delegate: Item {
                required property var modelData
                width: labelRow.width / Math.max(1, root.labels.length)
                height: 16
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: modelData
                    font: Theme.font(Theme.LabelSmall, {})
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.NoWrap
                }
            }
        }
    }
}
