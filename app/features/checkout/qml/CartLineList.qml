import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The cart's lines: rows grow in (130 ms) and collapse (200 ms) as lines
// come and go; a resumed cart in another order replaces them at once. The
// empty state follows the last collapse. Narrow (shrinkWrap) the list is as
// tall as its rows and the empty state 240 px.
Item {
    id: root

    required property QtObject page
    property bool shrinkWrap: false
    // The list itself (the narrow panel turns a pull past its top into a
    // drag of the panel).
    readonly property alias list: list
    readonly property real contentHeight: root.page.lines.showEmpty ? 240 : list.contentHeight

    implicitHeight: shrinkWrap ? contentHeight : 0

    EmptyState {
        objectName: "cartEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 320)
        visible: root.page.lines.showEmpty
        icon: "shopping-bag"
        title: root.page.text.cartEmpty
        message: root.page.text.cartEmptyHint
    }

    ListView {
        id: list
        objectName: "cartLines"
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        visible: !root.page.lines.showEmpty
        clip: true
        // Narrow, the list always takes a drag, so that a pull at its top
        // reaches the panel even when every row fits.
        interactive: root.shrinkWrap || contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        model: root.page.lines
        delegate: CartLineTile {
            required property var model
            width: ListView.view.width
            productId: model.productId
            name: model.name
            quantity: model.quantity
            priceText: model.priceText
            lineTotal: model.lineTotal
            lineTotalUnreadable: model.lineTotalUnreadable
            minusTooltip: model.minusTooltip
            plusTooltip: root.page.text.addOne
            isLast: model.isLast
            flash: model.flash
            onQuantityRequested: (id, quantity) => root.page.setQuantity(id, quantity)
        }
        add: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 130; easing.type: Easing.OutCubic }
            NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 130; easing.type: Easing.OutCubic }
        }
        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: 200; easing.type: Easing.InOutCubic }
        }
        displaced: Transition {
            NumberAnimation { property: "y"; duration: 200; easing.type: Easing.OutCubic }
        }
    }
}
