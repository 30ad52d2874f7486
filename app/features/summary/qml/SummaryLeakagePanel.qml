import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// Discounts given and voided sales, side by side.
SummaryPanel {
    id: root

    property var leakage: ({})
    property var strings: ({})

    title: strings.summaryLeakage || ""

    BusyIndicator {
        visible: root.leakage.loading === true
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 24
        Layout.preferredHeight: 24
        running: visible
    }
    Row {
        visible: root.leakage.loading !== true
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 16
        SummaryLeakageFigure {
            width: (parent.width - 16) / 2
            label: root.strings.summaryDiscountGiven || ""
            value: root.leakage.discount || ""
            hint: root.leakage.discountHint || ""
        }
        SummaryLeakageFigure {
            width: (parent.width - 16) / 2
            label: root.strings.summaryVoidValue || ""
            value: root.leakage.voidValue || ""
            hint: root.leakage.voidHint || ""
        }
    }
}
