import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The total block and "Bayar {amount}". With a hero tag (the narrow cart
// panel's "checkout-pay") the pay button is one end of the pay button's
// flight into the charge screen.
ColumnLayout {
    id: root

    required property QtObject page
    property string heroTag: ""
    // The flight the pay button takes part in when the tags match.
    property Item hero: null

    // What either end of the pay button's flight shows while its copy is in
    // the air (here and on the payment view): an empty box of exactly the
    // button's size; the button keeps its box and draws nothing.
    function checkoutPayHeroPlaceholder(button) {
        return root.hero !== null && root.hero.covers(button);
    }

    spacing: 12
    Component.onCompleted: if (hero && heroTag.length > 0) hero.attach(heroTag, payButton, false)
    Component.onDestruction: if (hero) hero.detach(payButton)

    CartTotalBlock {
        Layout.fillWidth: true
        page: root.page
    }
    FilledButton {
        id: payButton
        objectName: "payButton"
        Layout.fillWidth: true
        Layout.preferredHeight: 52
        iconName: "money"
        text: root.page.payLabel
        enabled: !root.page.cartEmpty
        opacity: root.checkoutPayHeroPlaceholder(payButton) ? 0 : 1
        onClicked: root.page.pay()
    }
}
