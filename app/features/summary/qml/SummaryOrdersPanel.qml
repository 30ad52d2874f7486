import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// Orders of a food-and-beverage store: four figures (one row from 560 px,
// else two by two) and the revenue per category.
SummaryPanel {
    id: root

    property var orders: ({})
    property var strings: ({})
    signal seeAll()

    title: strings.summaryOrders || ""

    GridLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        columns: root.width >= 560 ? 4 : 2
        columnSpacing: 16
        rowSpacing: 12
        Metric { Layout.fillWidth: true; Layout.preferredWidth: 1; label: root.strings.summaryOrders || ""; value: root.orders.count || "0"; emphasised: true }
        Metric { Layout.fillWidth: true; Layout.preferredWidth: 1; label: root.strings.summaryAverageOrder || ""; value: root.orders.average || "" }
        Metric { Layout.fillWidth: true; Layout.preferredWidth: 1; label: root.strings.summaryDineIn || ""; value: root.orders.dineIn || "0" }
        Metric { Layout.fillWidth: true; Layout.preferredWidth: 1; label: root.strings.summaryTakeaway || ""; value: root.orders.takeaway || "0" }
    }
    Rectangle { Layout.fillWidth: true; Layout.topMargin: 12; Layout.preferredHeight: 1; color: Theme.hairline }
    Text {
        Layout.fillWidth: true
        Layout.topMargin: 12
        Layout.bottomMargin: 4
        text: root.strings.summaryCategories || ""
        font: Theme.font(Theme.LabelLarge, { weight: 600 })
        color: Theme.colors.onSurfaceVariant
    }
    BusyIndicator {
        visible: root.orders.loading === true
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 24
        Layout.preferredHeight: 24
        running: visible
    }
    Text {
        visible: root.orders.empty === true
        Layout.fillWidth: true
        text: root.strings.summaryNoItems || ""
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    Repeater {
        model: root.orders.categories || []
        delegate: SummaryCategoryRow {
            required property var modelData
            Layout.fillWidth: true
            row: modelData
        }
    }
    TextButton {
        objectName: "categoriesSeeAll"
        visible: root.orders.more === true
        Layout.alignment: Qt.AlignRight
        text: root.strings.summarySeeAll || ""
        onClicked: root.seeAll()
    }
}
