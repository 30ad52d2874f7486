import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// Cash and non-cash: a split bar, one row each, and the total.
SummaryPanel {
    id: root

    property var payment: ({})
    property var strings: ({})

    title: strings.summaryPayments || ""

    Item {
        visible: root.payment.barShown === true
        Layout.fillWidth: true
        Layout.topMargin: 6
        Layout.preferredHeight: 8
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: Theme.colors.outline
            clip: true
            Rectangle {
                width: parent.width * (root.payment.cashPart || 0)
                height: parent.height
                radius: 4
                color: Theme.colors.primary
            }
        }
    }
    DetailRow {
        Layout.fillWidth: true
        label: root.payment.cashLabel || ""
        value: root.payment.cashValue || ""
    }
    DetailRow {
        Layout.fillWidth: true
        label: root.payment.nonCashLabel || ""
        value: root.payment.nonCashValue || ""
    }
    Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.hairline }
    DetailRow {
        Layout.fillWidth: true
        label: root.strings.summaryTotal || ""
        value: root.payment.total || ""
        strong: true
    }
}
