import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// Gross profit and margin; a loss in the error colour. One row from 440 px,
// else the profit above a divider and the margin.
Panel {
    id: root

    property var profit: ({})
    property var strings: ({})
    readonly property bool oneRow: width >= 440

    floating: true
    // Sized by the layout around it, never by its content's width.
    implicitWidth: 280
    padding: 18

    Item {
        visible: root.profit.loading === true
        width: parent.width
        height: 72
        BusyIndicator { anchors.centerIn: parent; running: parent.visible }
    }

    GridLayout {
        visible: root.profit.loading !== true
        width: parent.width
        columns: root.oneRow ? 2 : 1
        columnSpacing: 16
        rowSpacing: 12
        Metric {
            objectName: "profitMetric"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            label: root.strings.summaryGrossProfit || ""
            value: root.profit.value || ""
            hint: root.profit.hint || ""
            emphasised: true
            color: root.profit.loss === true ? Theme.colors.error : "transparent"
        }
        Rectangle {
            visible: !root.oneRow
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.hairline
        }
        Metric {
            Layout.preferredWidth: root.oneRow ? 96 : -1
            Layout.fillWidth: !root.oneRow
            Layout.alignment: Qt.AlignTop
            label: root.strings.summaryMargin || ""
            value: root.profit.margin || ""
        }
    }
}
