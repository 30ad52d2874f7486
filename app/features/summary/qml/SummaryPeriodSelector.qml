import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The four range chips and the month chip: wrapping onto more lines, or in
// one sideways-scrolling row when compact.
Item {
    id: root

    property bool compact: false
    property QtObject page
    signal pickMonth()

    implicitHeight: compact ? 36 + 8 : flow.implicitHeight

    Flow {
        id: flow
        visible: !root.compact
        width: root.width
        spacing: 8
        Repeater {
            model: root.compact || !root.page ? [] : root.page.ranges
            delegate: ChoiceChip {
                required property var modelData
                required property int index
                objectName: "rangeChip" + index
                text: modelData.label
                selected: modelData.selected
                onClicked: root.page.selectRange(index)
            }
        }
        SummaryMonthChip {
            visible: !root.compact
            objectName: root.compact ? "" : "monthChip"
            page: root.page
            onTapped: root.pickMonth()
        }
    }

    Flickable {
        visible: root.compact
        anchors.fill: parent
        contentWidth: row.implicitWidth + 32
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Row {
            id: row
            x: 16
            spacing: 8
            Repeater {
                model: root.compact && root.page ? root.page.ranges : []
                delegate: ChoiceChip {
                    required property var modelData
                    required property int index
                    objectName: "rangeChip" + index
                    text: modelData.label
                    selected: modelData.selected
                    onClicked: root.page.selectRange(index)
                }
            }
            SummaryMonthChip {
                visible: root.compact
                objectName: root.compact ? "monthChip" : ""
                page: root.page
                onTapped: root.pickMonth()
            }
        }
    }
}
