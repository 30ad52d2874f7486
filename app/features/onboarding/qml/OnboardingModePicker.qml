import QtQuick
import Varnoq.Ui

// Retail or food and beverage: two tiles, side by side from 520 wide (equal
// width and height), one above the other when narrower.
Item {
    id: root

    property var page
    property var t

    readonly property bool sideBySide: width >= 520
    readonly property real tileWidth: sideBySide ? (width - 12) / 2 : width
    readonly property real tileHeight: Math.max(retail.implicitHeight, fnb.implicitHeight)

    implicitHeight: sideBySide ? tileHeight : retail.implicitHeight + 12 + fnb.implicitHeight

    ModeTile {
        id: retail
        objectName: "modeTile-retail"
        width: root.tileWidth
        height: root.sideBySide ? root.tileHeight : implicitHeight
        icon: "storefront"
        title: root.t.onboardingModeRetail
        text: root.t.onboardingModeRetailBody
        selected: root.page.businessMode === "retail"
        active: !root.page.busy
        onTapped: root.page.setBusinessMode("retail")
    }
    ModeTile {
        id: fnb
        objectName: "modeTile-fnb"
        x: root.sideBySide ? root.tileWidth + 12 : 0
        y: root.sideBySide ? 0 : retail.height + 12
        width: root.tileWidth
        height: root.sideBySide ? root.tileHeight : implicitHeight
        icon: "fork-knife"
        title: root.t.onboardingModeFnb
        text: root.t.onboardingModeFnbBody
        selected: root.page.businessMode === "fnb"
        active: !root.page.busy
        onTapped: root.page.setBusinessMode("fnb")
    }
}
