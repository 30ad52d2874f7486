import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// Revenue, number of sales and tax; the comparison line under the revenue.
// One row from 520 px (unless narrow), else the revenue above a divider and
// the other two side by side.
Panel {
    id: root

    property var revenue: ({})
    property var strings: ({})
    readonly property bool oneRow: revenue.narrow !== true && width >= 520

    floating: true
    // Sized by the layout around it, never by its content's width.
    implicitWidth: 280
    padding: 18

    GridLayout {
        width: parent.width
        columns: root.oneRow ? 3 : 2
        columnSpacing: 16
        rowSpacing: 12

        ColumnLayout {
            Layout.columnSpan: root.oneRow ? 1 : 2
            Layout.fillWidth: true
            Layout.preferredWidth: 3
            Layout.alignment: Qt.AlignTop
            spacing: 6
            Metric {
                objectName: "revenueMetric"
                Layout.fillWidth: true
                label: root.strings.summaryRevenue || ""
                value: root.revenue.total || ""
                hint: root.revenue.periodLabel || ""
                emphasised: true
            }
            RowLayout {
                objectName: "comparisonLine"
                visible: root.revenue.comparisonShown === true
                Layout.fillWidth: true
                spacing: 4
                VarnoqIcon {
                    icon: root.revenue.comparisonIcon || "caret-down"
                    size: 16
                    color: Theme.colors.onSurfaceVariant
                }
                Text {
                    Layout.fillWidth: true
                    text: root.revenue.comparisonText || ""
                    font: Theme.bodySmall
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
            }
        }
        Rectangle {
            visible: !root.oneRow
            Layout.columnSpan: 2
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.hairline
        }
        Metric {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.maximumWidth: root.oneRow ? root.width / 6 : -1
            Layout.alignment: Qt.AlignTop
            label: root.strings.summaryTransactions || ""
            value: root.revenue.count || "0"
        }
        Metric {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.maximumWidth: root.oneRow ? root.width / 6 : -1
            Layout.alignment: Qt.AlignTop
            label: root.strings.summaryTax || ""
            value: root.revenue.tax || ""
        }
    }
}
