import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The narrow layout: the products fill the area and the cart panel slides
// over them while the cart has lines; the held carts bar sits below.
ColumnLayout {
    id: root

    required property QtObject page
    property Component menu
    property bool active: true
    // The pay button's flight into the charge screen.
    property Item hero: null
    readonly property real headerHeight: menuLoader.item && menuLoader.item.header ? menuLoader.item.header.height + 24 : 0

    spacing: 0
    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        Loader {
            id: menuLoader
            anchors.fill: parent
            active: root.active
            sourceComponent: root.menu
        }
        PanelTransition {
            id: transition
            objectName: "cartPanel"
            anchors.fill: parent
            active: root.active && !(root.page.cartEmpty && root.page.stage === 0)
            visible: present
            onHandBack: root.page.panelLeft()
            delegate: PanelSlide {
                property var transition
                objectName: "cartPanelSlide"
                expanded: root.page.cartOpen || root.page.stage !== 0
                topInset: root.page.stage === 0 ? root.headerHeight : 0
                hide: transition ? transition.away : 1
                drag: root.page.panelDrag
                PanelSurface {
                    CartPanelStage {
                        width: parent.width
                        page: root.page
                        hero: root.hero
                        maxListHeight: Math.max(120, menuLoader.height - root.headerHeight - 220)
                    }
                }
            }
        }
    }
    HeldCartsBar {
        objectName: "heldBar"
        visible: root.active && root.page.heldCount > 0
        Layout.fillWidth: true
        label: root.page.heldText
        totalText: root.page.heldTotalText
        onClicked: root.page.showHeld()
    }
}
