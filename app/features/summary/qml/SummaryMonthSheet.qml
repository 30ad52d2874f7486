import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The month sheet: the year with its arrows and the twelve months, four
// columns from 460 px, else three. A month cell closes the sheet with
// { year, month }; the close button closes it with nothing.
ColumnLayout {
    id: root

    required property QtObject controller
    property var strings: ({})
    property var sheet: null

    spacing: 0

    PaneHeader {
        Layout.fillWidth: true
        title: root.strings.summaryPickMonth || ""
        subtitle: root.strings.summaryMonthSheetSubtitle || ""
        closable: true
        onClose: if (root.sheet) root.sheet.done(undefined)
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 12
        spacing: 8

        YearButton {
            objectName: "previousYear"
            iconName: "arrow-left"
            tooltip: root.strings.summaryPreviousYear || ""
            onClicked: root.controller.previousYear()
        }
        Text {
            objectName: "sheetYear"
            Layout.fillWidth: true
            text: root.controller ? root.controller.year : ""
            font: Theme.font(Theme.TitleMedium, { weight: 600 })
            color: Theme.colors.onSurface
            horizontalAlignment: Text.AlignHCenter
        }
        YearButton {
            objectName: "nextYear"
            iconName: "arrow-right"
            tooltip: root.strings.summaryNextYear || ""
            enabled: root.controller ? root.controller.nextYearEnabled : false
            onClicked: root.controller.nextYear()
        }
    }

    // A positioner, not a grid layout, holds the months: they are made anew
    // on every change of the year, and a layout that holds a Repeater's
    // cells directly can still lay out a cell after it was destroyed.
    Grid {
        id: grid
        Layout.fillWidth: true
        // The width comes from the sheet, not from the cells that follow it.
        Layout.preferredWidth: 0
        Layout.margins: 20
        columns: root.controller ? root.controller.columnsFor(root.width) : 3
        rowSpacing: 8
        columnSpacing: 8

        Repeater {
            model: root.controller ? root.controller.cells : []
            delegate: AbstractButton {
                id: cell
                required property var modelData
                objectName: "monthCell" + modelData.month
                width: (grid.width - (grid.columns - 1) * grid.columnSpacing) / grid.columns
                height: 44
                enabled: modelData.enabled
                focusPolicy: Qt.TabFocus
                Accessible.name: modelData.label
                onClicked: if (root.sheet) root.sheet.done({ year: root.controller.year, month: modelData.month })
                background: Rectangle {
                    radius: 16
                    color: cell.modelData.selected ? Theme.colors.primary
                         : cell.down ? Theme.alpha(Theme.colors.onSurface, 0.08) : "transparent"
                    border.width: 1
                    border.color: Theme.alpha(Theme.colors.outlineVariant, 0.7)
                    Behavior on color { ColorAnimation { duration: Motion.duration(200) } }
                }
                contentItem: Text {
                    text: cell.modelData.label
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: Theme.font(Theme.LabelLarge, { weight: cell.modelData.selected ? 600 : 500 })
                    color: cell.modelData.selected ? Theme.colors.onPrimary
                         : cell.enabled ? Theme.colors.onSurface
                         : Theme.alpha(Theme.colors.onSurfaceVariant, 0.4)
                    Behavior on color { ColorAnimation { duration: Motion.duration(200) } }
                }
            }
        }
    }

    component YearButton: AbstractButton {
        id: button
        property string iconName
        property string tooltip
        implicitWidth: 32
        implicitHeight: 32
        focusPolicy: Qt.TabFocus
        Accessible.name: tooltip
        background: Rectangle {
            radius: width / 2
            color: button.enabled ? Theme.colors.secondaryContainer : Theme.alpha(Theme.colors.onSurface, 0.06)
        }
        contentItem: Item {
            VarnoqIcon {
                anchors.centerIn: parent
                icon: button.iconName
                size: 18
                color: button.enabled ? Theme.colors.onSecondaryContainer : Theme.disabledColor
            }
        }
        ToolTip.visible: tooltip.length > 0 && hovered
        ToolTip.text: tooltip
        ToolTip.delay: 600
    }
}
