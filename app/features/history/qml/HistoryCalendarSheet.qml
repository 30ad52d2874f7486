import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// A month calendar between `first` and `last`; a tap on a day closes the
// sheet with that date.
ColumnLayout {
    id: root

    // "yyyy-MM-dd"
    property string first
    property string last
    property string initial
    property var sheet: null
    readonly property int firstKey: keyOf(first)
    readonly property int lastKey: keyOf(last)
    readonly property int initialKey: keyOf(initial)
    property int year: Math.floor(initialKey / 10000)
    property int month: Math.floor(initialKey / 100) % 100 - 1

    readonly property bool canBack: year * 100 + month + 1 > Math.floor(firstKey / 100)
    readonly property bool canForward: year * 100 + month + 1 < Math.floor(lastKey / 100)

    function keyOf(text) { return parseInt(text.replace(/-/g, "")) || 0; }
    function pad(n) { return (n < 10 ? "0" : "") + n; }

    function step(delta) {
        let m = month + delta;
        let y = year;
        if (m < 0) { m = 11; y -= 1; }
        if (m > 11) { m = 0; y += 1; }
        year = y;
        month = m;
    }


    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.topMargin: 8
        IconButton {
            objectName: "calendarBack"
            iconName: "arrow-left"
            enabled: root.canBack
            opacity: enabled ? 1 : 0.3
            onClicked: root.step(-1)
        }
        Text {
            objectName: "calendarTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: grid.title
            font: Theme.font(Theme.TitleMedium, { weight: 600 })
            color: Theme.colors.onSurface
        }
        IconButton {
            objectName: "calendarForward"
            iconName: "arrow-right"
            enabled: root.canForward
            opacity: enabled ? 1 : 0.3
            onClicked: root.step(1)
        }
        IconButton {
            iconName: "x"
            onClicked: if (root.sheet) root.sheet.done(undefined)
        }
    }

    DayOfWeekRow {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        locale: grid.locale
        delegate: Text {
            required property string shortName
            text: shortName
            horizontalAlignment: Text.AlignHCenter
            font: Theme.labelSmall
            color: Theme.colors.onSurfaceVariant
        }
    }

    MonthGrid {
        id: grid
        objectName: "calendarGrid"
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.bottomMargin: 16
        month: root.month
        year: root.year
        spacing: 0
        Layout.preferredHeight: 6 * 40
        locale: Qt.locale("id_ID")
        delegate: Rectangle {
            id: cell
            required property var model
            readonly property int key: model.year * 10000 + (model.month + 1) * 100 + model.day
            readonly property bool allowed: model.month === grid.month && key >= root.firstKey && key <= root.lastKey
            readonly property bool chosen: key === root.initialKey
            objectName: allowed ? "calendarDay" + model.day : ""
            implicitWidth: Math.max(32, Math.floor(grid.availableWidth / 7))
            implicitHeight: 40
            radius: 20
            color: chosen && model.month === grid.month ? Theme.colors.primary : "transparent"
            MouseArea {
                anchors.fill: parent
                enabled: cell.allowed
                onClicked: if (root.sheet)
                    root.sheet.done(cell.model.year + "-" + root.pad(cell.model.month + 1) + "-" + root.pad(cell.model.day))
            }
            Text {
                anchors.centerIn: parent
                text: cell.model.day
                font: Theme.bodyMedium
                color: cell.chosen && cell.model.month === grid.month ? Theme.colors.onPrimary
                     : cell.allowed ? Theme.colors.onSurface : Theme.alpha(Theme.colors.onSurfaceVariant, 0.35)
            }
        }
    }
}
