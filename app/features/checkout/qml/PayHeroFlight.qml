import QtQuick
import Varnoq.Ui

// The pay button's shared-element flight of the narrow layout: a copy of the
// button travels from the cart panel's summary bar to the charge screen's
// payment view when the charge screen opens, and back when it closes to the
// cart (300 ms, ease-out cubic, position and size together). While the copy
// is in the air both real buttons keep their place and draw nothing. Each end
// attaches its button under its hero tag; only buttons of this flight's tag
// take part. The landing button is looked up at every tick, so the copy
// follows a screen that is still sliding in. With motion off nothing flies.
Item {
    id: root

    property string tag: "checkout-pay"
    // The pay button of the cart panel's summary bar and of the payment view.
    property Item cartButton: null
    property Item paymentButton: null
    readonly property bool flying: travelAnimation.running

    property bool towardsPayment: true
    property real travel: 0
    property rect sourceRect
    property rect lastTarget
    // Where the copy heads for at this tick.
    property rect heading
    onTravelChanged: heading = target()

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    z: 950
    visible: flying

    function attach(heroTag, button, atPayment) {
        if (heroTag !== root.tag || !button)
            return;
        if (atPayment)
            paymentButton = button;
        else
            cartButton = button;
    }
    function detach(button) {
        if (cartButton === button)
            cartButton = null;
        if (paymentButton === button)
            paymentButton = null;
    }
    // Whether the button stands empty because its copy is in the air.
    function covers(button) {
        return flying && button !== null && (button === cartButton || button === paymentButton);
    }

    function boxOf(item) {
        const p = item.mapToItem(root, 0, 0);
        return Qt.rect(p.x, p.y, item.width, item.height);
    }
    function target() {
        const to = towardsPayment ? paymentButton : cartButton;
        if (to && to.width > 0 && to.height > 0)
            lastTarget = boxOf(to);
        return lastTarget;
    }

    // Starts the flight towards the payment view (true) or back to the cart.
    // Nothing flies with motion off or without a laid-out button to leave;
    // going back, the cart's button must be there too (the payment view's
    // is made with the charge screen, just after the flight starts).
    function fly(toPayment) {
        const from = toPayment ? cartButton : paymentButton;
        if (!Motion.enabled || !from || !from.visible || !(from.width > 0) || !(from.height > 0))
            return;
        if (!toPayment && !cartButton)
            return;
        travelAnimation.stop();
        const host = Overlays.hostOf(from);
        if (root.parent !== host)
            root.parent = host;
        towardsPayment = toPayment;
        sourceRect = boxOf(from);
        lastTarget = sourceRect;
        travel = 0;
        heading = target();
        travelAnimation.start();
    }

    FilledButton {
        id: copy
        objectName: "payHeroCopy"
        // Looks like the button it lands on.
        readonly property Item look: root.towardsPayment ? root.paymentButton : root.cartButton
        x: root.sourceRect.x + (root.heading.x - root.sourceRect.x) * root.travel
        y: root.sourceRect.y + (root.heading.y - root.sourceRect.y) * root.travel
        width: root.sourceRect.width + (root.heading.width - root.sourceRect.width) * root.travel
        height: root.sourceRect.height + (root.heading.height - root.sourceRect.height) * root.travel
        text: look ? look.text : ""
        iconName: look && look.iconName !== undefined ? look.iconName : ""
        enabled: look ? look.enabled : true
        focusPolicy: Qt.NoFocus
        Accessible.ignored: true
    }

    NumberAnimation {
        id: travelAnimation
        target: root
        property: "travel"
        from: 0
        to: 1
        duration: Motion.duration(300)
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Motion.easeOutCubic
    }
}
