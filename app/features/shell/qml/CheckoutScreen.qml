import QtQuick
import Varnoq.Ui

// Stands in for the checkout tab until its screen lands.
Rectangle {
    objectName: "checkoutScreen"
    color: Theme.pageBackground
    EmptyState {
        anchors.fill: parent
        icon: "cash-register"
        title: shell.strings.shellTabCheckout
    }
}
