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
    RowLayout {
        visible: root.leakage.loading !== true
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 16
        SummaryLeakageFigure {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            label: root.strings.summaryDiscountGiven || ""
            value: root.leakage.discount || ""
            hint: root.leakage.discountHint || ""
        }
        SummaryLeakageFigure {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            label: root.strings.summaryVoidValue || ""
            value: root.leakage.voidValue || ""
            hint: root.leakage.voidHint || ""
        }
    }
}
