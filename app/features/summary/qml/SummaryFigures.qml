import QtQuick
import Varnoq.Ui

// The panels of one period's report in their arrangement: the orders panel
// (food and beverage), the revenue and profit block, then the chart with
// the best sellers (or the error panel) beside or above the side column of
// payments, discounts and voids, and sales per cashier. Placed by width
// (three parts and two parts, 16 px apart), each panel as tall as it needs.
Column {
    id: root

    property var figures: ({})
    property var strings: ({})
    signal compareToggled(bool on)
    signal retry()
    signal seeAllProducts()
    signal seeAllCategories()

    readonly property bool wide: figures.wide === true
    readonly property bool topRow: figures.topRow === true
    readonly property real bigPart: Math.floor((width - 16) * 0.6)
    readonly property real smallPart: width - 16 - bigPart

    spacing: 16

    SummaryOrdersPanel {
        visible: root.figures.ordersShown === true
        width: root.width
        orders: root.figures.orders || ({})
        strings: root.strings
        onSeeAll: root.seeAllCategories()
    }

    Item {
        width: root.width
        height: root.topRow ? Math.max(revenue.height, profit.height)
                            : revenue.height + (profit.visible ? 16 + profit.height : 0)
        SummaryRevenuePanel {
            id: revenue
            width: root.topRow ? root.bigPart : root.width
            revenue: root.figures.revenue || ({})
            strings: root.strings
        }
        SummaryProfitPanel {
            id: profit
            visible: root.figures.profitShown === true
            x: root.topRow ? root.bigPart + 16 : 0
            y: root.topRow ? 0 : revenue.height + 16
            width: root.topRow ? root.smallPart : root.width
            profit: root.figures.profit || ({})
            strings: root.strings
        }
    }

    Item {
        width: root.width
        height: root.wide ? Math.max(main.height, side.height) : main.height + 16 + side.height
        Column {
            id: main
            width: root.wide ? root.bigPart : root.width
            spacing: 16
            SummaryChartPanel {
                width: parent.width
                chart: root.figures.chart || ({})
                strings: root.strings
                onCompareToggled: on => root.compareToggled(on)
            }
            SummaryErrorPanel {
                visible: root.figures.errorShown === true
                width: parent.width
                strings: root.strings
                onRetry: root.retry()
            }
            SummaryTopProductsPanel {
                visible: root.figures.topShown === true
                width: parent.width
                products: root.figures.top || ({})
                strings: root.strings
                onSeeAll: root.seeAllProducts()
            }
        }
        Column {
            id: side
            x: root.wide ? root.bigPart + 16 : 0
            y: root.wide ? 0 : main.height + 16
            width: root.wide ? root.smallPart : root.width
            spacing: 16
            SummaryPaymentPanel {
                width: parent.width
                payment: root.figures.payment || ({})
                strings: root.strings
            }
            SummaryLeakagePanel {
                visible: root.figures.analysisShown === true
                width: parent.width
                leakage: root.figures.leakage || ({})
                strings: root.strings
            }
            SummaryStaffPanel {
                visible: root.figures.analysisShown === true
                width: parent.width
                staff: root.figures.staff || ({})
                strings: root.strings
            }
        }
    }
}
