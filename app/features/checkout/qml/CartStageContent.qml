import QtQuick
import Varnoq.Ui

// The cart pane of the wide layout through the three stages: the cart, the
// payment view, the success view.
Item {
    id: root

    required property QtObject page
    property bool active: true
    // The charge screen: the payment view stands in for a missing success.
    property bool chargeOnly: false
    // The pay button's flight and its tag (the charge screen's payment view
    // only).
    property Item hero: null
    property string heroTag: ""

    Component {
        id: cart
        CartPane { page: root.page }
    }
    Component {
        id: payment
        Item {
            id: paymentStage
            // Each stage element keeps the controller it was made with.
            property QtObject controller: null
            Component.onCompleted: controller = root.page.payment
            Loader {
                anchors.fill: parent
                active: parent.controller !== null
                sourceComponent: PaymentView {
                    controller: paymentStage.controller
                    hero: root.hero
                    heroTag: root.heroTag
                }
            }
        }
    }
    Component {
        id: success
        Item {
            id: successStage
            property QtObject controller: null
            Component.onCompleted: controller = root.page.success
            Loader {
                anchors.fill: parent
                active: parent.controller !== null
                sourceComponent: CheckoutSuccessView {
                    controller: successStage.controller
                    printerSheetController: function() { return root.page.createPrinterSheet(); }
                }
            }
        }
    }
    CartStageSwitcher {
        anchors.fill: parent
        visible: root.active
        stage: root.page.stage === 2 && root.page.success === null ? (root.chargeOnly ? 1 : 0)
             : (root.chargeOnly && root.page.stage === 0 ? 1 : root.page.stage)
        forward: root.page.forward
        components: [cart, payment, success]
    }
}
