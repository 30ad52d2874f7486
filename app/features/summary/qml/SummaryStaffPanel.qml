import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// Sales per cashier, highest total first.
SummaryPanel {
    id: root

    property var staff: ({})
    property var strings: ({})

    title: strings.summaryStaff || ""

    BusyIndicator {
        visible: root.staff.loading === true
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 24
        Layout.preferredHeight: 24
        running: visible
    }
    Text {
        visible: root.staff.empty === true
        Layout.fillWidth: true
        text: root.strings.summaryNoStaffSales || ""
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    Repeater {
        model: root.staff.rows || []
        delegate: ColumnLayout {
            required property var modelData
            required property int index
            Layout.fillWidth: true
            spacing: 0
            Rectangle { visible: index > 0; Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.hairline }
            StaffSalesRow { Layout.fillWidth: true; row: modelData }
        }
    }
}
