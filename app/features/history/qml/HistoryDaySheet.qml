import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// "Pilih hari": all days, the last seven days with their counts, the calendar.
// Closes with { calendar, date } or nothing.
ColumnLayout {
    id: root

    required property var controller
    property var sheet: null

    spacing: 0

    PaneHeader {
        Layout.fillWidth: true
        title: root.controller.text.title
        closable: true
        onClose: if (root.sheet) root.sheet.done(undefined)
    }

    // A positioner holds the days: the list is made anew on every change,
    // and a layout that holds a Repeater's rows directly can still lay out a
    // row after it was destroyed.
    Column {
        id: dayColumn
        Layout.fillWidth: true
        Repeater {
            model: root.controller.rows
            delegate: ColumnLayout {
                required property var modelData
                required property int index
                width: dayColumn.width
                spacing: 0
                Rectangle {
                    visible: modelData.calendar
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    color: Theme.hairline
                }
                HistoryDayRow {
                    objectName: "historyDayRow" + index
                    Layout.fillWidth: true
                    label: modelData.label
                    count: modelData.count
                    selected: modelData.selected
                    icon: modelData.icon
                    onTapped: if (root.sheet) root.sheet.done({ calendar: modelData.calendar, date: modelData.date })
                }
            }
        }
    }
    Item { Layout.preferredHeight: 12 }
}
