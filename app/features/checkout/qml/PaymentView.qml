import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The payment stage of a sale: due amount and discount, method, cash typed
// or picked (with the change), or the shop's QRIS code; "Batal" and the pay
// button below. Every rule lives in the PaymentController.
FocusScope {
    id: root

    required property var controller
    // Tag of the pay button's shared-element flight (the charge screen's).
    property string heroTag: ""
    // The flight the pay button takes part in when the tags match.
    property Item hero: null
    readonly property bool cash: controller.method === "cash"

    focus: true
    Keys.onPressed: (event) => { event.accepted = root.controller.handleKey(event.key, event.isAutoRepeat) }
    Component.onCompleted: {
        controller.setShown(true);
        root.forceActiveFocus();
        if (hero && heroTag.length > 0)
            hero.attach(heroTag, payButton, true);
    }
    Component.onDestruction: {
        controller.setShown(false);
        if (hero)
            hero.detach(payButton);
    }

    Component { id: discountSheet; DiscountSheet {} }
    Connections {
        target: root.controller
        function onDiscountSheetRequested(discount, subtotal) {
            // The hidden copy of the other layout opens nothing.
            if (!root.visible)
                return;
            const sheetController = root.controller.discountSheet();
            Overlays.showAppSheet(root, discountSheet, { controller: sheetController }).then(result => {
                if (result !== undefined && result !== null && result >= 0)
                    root.controller.applyDiscount(result);
                root.forceActiveFocus();
            });
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: content.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            interactive: !root.controller.busy

            ColumnLayout {
                id: content
                x: 16
                y: 16
                width: scroller.width - 32
                spacing: 14
                enabled: !root.controller.busy

                PaymentDueBlock { id: due; controller: root.controller; Layout.fillWidth: true }
                SegmentedToggle {
                    id: methodToggle
                    objectName: "methodToggle"
                    Layout.fillWidth: true
                    segments: [
                        { value: "cash", label: root.controller.text.cash, icon: "money" },
                        { value: "non_cash", label: root.controller.text.nonCash, icon: "credit-card" }
                    ]
                    selected: root.controller.method
                    onChanged: (value) => { root.controller.method = value; root.forceActiveFocus() }
                }
                PaymentTenderRow { id: tender; visible: root.cash; controller: root.controller; Layout.fillWidth: true }
                PaymentQuickAmounts {
                    id: quick
                    visible: root.cash
                    Layout.fillWidth: true
                    amounts: root.controller.quickAmounts
                    onPick: (amount) => { root.controller.pickAmount(amount); root.forceActiveFocus() }
                }
                PaymentKeypad {
                    objectName: "keypad"
                    visible: root.cash
                    Layout.fillWidth: true
                    // The keys give up height (down to 40) before the last
                    // row would need scrolling: a discount row or a second
                    // row of quick amounts must not push "000 0 ⌫" under
                    // the action bar.
                    keyHeight: Math.max(40, Math.min(54, Math.floor(
                        (scroller.height - 32 - due.implicitHeight - methodToggle.implicitHeight - tender.implicitHeight
                         - quick.implicitHeight - 4 * content.spacing - 3 * rowSpacing) / 4)))
                    keys: root.controller.keypadKeys
                    backspaceLabel: root.controller.text.backspace
                    onKey: (key) => { root.controller.press(key); root.forceActiveFocus() }
                }
                PaymentQrisPanel {
                    visible: !root.cash && root.controller.qrisPayload.length > 0
                    Layout.alignment: Qt.AlignHCenter
                    payload: root.controller.qrisPayload
                    amountText: root.controller.qrisAmountText
                    hint: root.controller.text.qrisHint
                }
                PaymentNonCashNote {
                    visible: !root.cash && root.controller.qrisPayload.length === 0
                    Layout.alignment: Qt.AlignHCenter
                    Layout.minimumHeight: 256
                    title: root.controller.text.nonCashTitle
                    body: root.controller.text.nonCashBody
                }
            }
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            OutlinedButton {
                objectName: "cancelPayment"
                Layout.preferredWidth: (parent.width - 12) / 3
                text: root.controller.text.cancel
                iconName: "arrow-left"
                focusPolicy: Qt.NoFocus
                enabled: !root.controller.busy
                onClicked: root.controller.cancel()
            }
            FilledButton {
                id: payButton
                objectName: "payButton"
                Layout.fillWidth: true
                // An empty box of its size while its copy flies.
                opacity: root.hero && root.hero.covers(payButton) ? 0 : 1
                text: root.controller.payLabel
                focusPolicy: Qt.NoFocus
                enabled: root.controller.valid && !root.controller.busy
                onClicked: root.controller.confirm()
                BusyIndicator {
                    visible: root.controller.busy
                    running: visible
                    width: 20
                    height: 20
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                }
            }
        }
    }
}
