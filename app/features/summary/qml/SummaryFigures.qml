import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The panels of one period's report in their arrangement: the orders panel
// (food and beverage), the revenue and profit block, then the chart with
// the best sellers (or the error panel) beside or above the side column of
// payments, discounts and voids, and sales per cashier.
ColumnLayout {
    id: root

    property var figures: ({})
    property var strings: ({})
    signal compareToggled(bool on)
    signal retry()
    signal seeAllProducts()
    signal seeAllCategories()

    readonly property bool wide: figures.wide === true
    readonly property bool topRow: figures.topRow === true
    // Three parts and two parts of the width, 16 px apart.
    readonly property real bigPart: (width - 16) * 0.6
    readonly property real smallPart: (width - 16) * 0.4
    spacing: 16

    SummaryOrdersPanel {
        visible: root.figures.ordersShown === true
        Layout.fillWidth: true
        orders: root.figures.orders || ({})
        strings: root.strings
        onSeeAll: root.seeAllCategories()
    }

    GridLayout {
        Layout.fillWidth: true
        columns: root.topRow ? 2 : 1
        columnSpacing: 16
        rowSpacing: 16
        SummaryRevenuePanel {
            Layout.fillWidth: !root.topRow
            Layout.preferredWidth: root.topRow ? root.bigPart : -1
            Layout.alignment: Qt.AlignTop
            revenue: root.figures.revenue || ({})
            strings: root.strings
        }
        SummaryProfitPanel {
            visible: root.figures.profitShown === true
            Layout.fillWidth: !root.topRow
            Layout.preferredWidth: root.topRow ? root.smallPart : -1
            Layout.alignment: Qt.AlignTop
            profit: root.figures.profit || ({})
            strings: root.strings
        }
    }

    GridLayout {
        Layout.fillWidth: true
        columns: root.wide ? 2 : 1
        columnSpacing: 16
        rowSpacing: 16

        ColumnLayout {
            Layout.fillWidth: !root.wide
            Layout.preferredWidth: root.wide ? root.bigPart : -1
            Layout.alignment: Qt.AlignTop
            spacing: 16
            SummaryChartPanel {
                Layout.fillWidth: true
                chart: root.figures.chart || ({})
                strings: root.strings
                onCompareToggled: on => root.compareToggled(on)
            }
            SummaryErrorPanel {
                visible: root.figures.errorShown === true
                Layout.fillWidth: true
                strings: root.strings
                onRetry: root.retry()
            }
            SummaryTopProductsPanel {
                visible: root.figures.topShown === true
                Layout.fillWidth: true
                top: root.figures.top || ({})
                strings: root.strings
                onSeeAll: root.seeAllProducts()
            }
        }
        ColumnLayout {
            Layout.fillWidth: !root.wide
            Layout.preferredWidth: root.wide ? root.smallPart : -1
            Layout.alignment: Qt.AlignTop
            spacing: 16
            SummaryPaymentPanel {
                Layout.fillWidth: true
                payment: root.figures.payment || ({})
                strings: root.strings
            }
            SummaryLeakagePanel {
                visible: root.figures.analysisShown === true
                Layout.fillWidth: true
                leakage: root.figures.leakage || ({})
                strings: root.strings
            }
            SummaryStaffPanel {
                visible: root.figures.analysisShown === true
                Layout.fillWidth: true
                staff: root.figures.staff || ({})
                strings: root.strings
            }
        }
    }
}
