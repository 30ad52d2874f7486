import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The period bar: "Periode penjualan" above the chips, or the chips alone
// in the compact header.
ColumnLayout {
    id: root

    property bool compact: false
    property QtObject page
    signal pickMonth()

    spacing: 8

    Text {
        visible: !root.compact
        Layout.fillWidth: true
        text: root.page ? root.page.strings.summaryPeriodLabel : ""
        font: Theme.font(Theme.LabelLarge, { weight: 600 })
        color: Theme.colors.onSurfaceVariant
    }
    SummaryPeriodSelector {
        Layout.fillWidth: true
        compact: root.compact
        page: root.page
        onPickMonth: root.pickMonth()
    }
}
