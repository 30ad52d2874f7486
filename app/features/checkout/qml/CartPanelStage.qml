import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The cart in the narrow layout's panel, as tall as its content.
ColumnLayout {
    id: root

    required property QtObject page
    property real maxListHeight: 400
    // The pay button's flight into the charge screen.
    property Item hero: null

    spacing: 0
    CartPanelHeader {
        Layout.fillWidth: true
        page: root.page
    }
    OrderContextBar {
        visible: root.page.fnb
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 8
        page: root.page
    }
    // Pulling the list down at its top drags the panel, as its header does.
    ScrollPull {
        objectName: "cartLinesPull"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(lines.contentHeight, root.maxListHeight)
        flickable: lines.list
        onPulled: delta => root.page.panelDrag.pull(delta)
        onReleased: velocity => root.page.endPanelDrag(velocity)
        CartLineList {
            id: lines
            shrinkWrap: true
            page: root.page
        }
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
        Layout.topMargin: 10
        Layout.bottomMargin: 16
        page: root.page
        hero: root.hero
        heroTag: "checkout-pay"
    }
}
