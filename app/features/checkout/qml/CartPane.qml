import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The cart of the wide layout: "Keranjang" with the item count, hold and
// the held carts; the order context (food and beverage); the lines; the
// totals and the pay button.
ColumnLayout {
    id: root

    required property QtObject page

    spacing: 0
    PaneHeader {
        Layout.fillWidth: true
        title: root.page.text.cart
        subtitle: root.page.itemsText
        actions: [
            HeldCartsChip {
                objectName: "heldChip"
                visible: root.page.heldCount > 0
                label: root.page.heldText
                onClicked: root.page.showHeld()
            },
            HoldCartButton {
                objectName: "holdButton"
                enabled: !root.page.cartEmpty
                tooltip: root.page.text.hold
                onClicked: root.page.hold()
            }
        ]
    }
    OrderContextBar {
        visible: root.page.fnb
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 16
        page: root.page
    }
    CartLineList {
        Layout.fillWidth: true
        Layout.fillHeight: true
        page: root.page
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: Theme.hairline
    }
    CartSummaryBar {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 12
        Layout.bottomMargin: 16
        page: root.page
    }
}
