import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The main screen: five tabs kept alive in one stack, a rail on wide
// windows or a bottom bar on narrow ones, the demo banner, and the session
// page over everything while the till is locked.
Item {
    id: root
    objectName: "homeShell"

    readonly property QtObject controller: shell.createHomeShell(root)
    readonly property bool wide: Theme.isWideLayout(width)
    readonly property real labelHeight: shell.navLabelHeight(Theme.textScale)
    readonly property QtObject sync: shell.createSyncDisplay(root)
    readonly property var screens: ["CheckoutScreen", "CatalogScreen", "HistoryScreen", "SummaryScreen", "SettingsScreen"]

    readonly property bool motionOn: Motion.enabled
    onMotionOnChanged: controller.updateNavBar(motionOn)
    Component.onCompleted: controller.updateNavBar(motionOn)
    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive)
                root.controller.resumed()
        }
    }

    // Wide: the rail column.
    Rectangle {
        id: railColumn
        objectName: "railColumn"
        visible: root.wide
        width: 96
        height: parent.height
        color: Theme.colors.surfaceContainerLow
        // Under the session page the shell takes no input and no focus.
        enabled: !root.controller.sessionPageWanted
        Accessible.ignored: root.controller.sessionPageWanted

        Column {
            anchors.fill: parent
            anchors.topMargin: 16
            spacing: 12

            Item {
                width: parent.width
                height: 44
                ShopAvatar {
                    id: avatar
                    objectName: "shopAvatar"
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 44
                    name: root.controller.shopName
                    fallbackIcon: "storefront"
                    MouseArea {
                        id: avatarArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.controller.openSession()
                    }
                    ToolTip.visible: avatarArea.containsMouse
                    ToolTip.text: root.controller.shopTooltip
                }
            }
            Flickable {
                width: parent.width
                height: parent.height - 44 - 12 - identity.height - 12 - footer.height - 12 - 16
                contentHeight: rail.height
                clip: true
                ShellRail {
                    id: rail
                    objectName: "shellRail"
                    width: parent.width
                    items: root.controller.tabs
                    selectedIndex: root.controller.selectedPosition
                    labelHeight: root.labelHeight
                    onSelected: position => root.controller.selectPosition(position)
                }
            }
            Loader {
                id: identity
                width: parent.width
                height: 44
                source: shell.screenUrl("SessionRailIdentity")
            }
            SyncRailFooter {
                id: footer
                objectName: "syncRailFooter"
                width: parent.width
                display: root.sync
                openSettings: root.controller.settingsShown
                onOpenSettingsRequested: root.controller.select(4)
            }
        }
    }

    // The content: the demo banner over the tab stack.
    Item {
        id: content
        objectName: "shellContent"
        x: root.wide ? railColumn.width : 0
        width: root.width - x
        height: root.height - (root.wide ? 0 : navArea.height)
        enabled: !root.controller.sessionPageWanted
        Accessible.ignored: root.controller.sessionPageWanted

        Loader {
            id: banner
            width: parent.width
            active: root.controller.demoMode
            sourceComponent: DemoBanner {}
        }
        Item {
            id: stack
            objectName: "tabStack"
            y: banner.active ? banner.height : 0
            width: parent.width
            height: parent.height - y
            Repeater {
                model: 5
                Loader {
                    objectName: "tab" + index
                    anchors.fill: parent
                    visible: root.controller.activeTab === index
                    active: { root.controller.tabs; root.controller.activeTab; return root.controller.tabBuilt(index) }
                    source: shell.screenUrl(root.screens[index])
                }
            }
        }
    }

    // Narrow: the sync chip over the bottom bar, hidden while the cart panel is open.
    ShellNavReveal {
        id: navArea
        objectName: "navReveal"
        visible: !root.wide
        enabled: !root.controller.sessionPageWanted
        anchors.bottom: parent.bottom
        width: parent.width
        revealed: root.controller.navRevealed
        Column {
            width: navArea.width
            SyncStatusChip {
                objectName: "syncStatusChip"
                width: parent.width
                display: root.sync
                openSettings: root.controller.settingsShown
                onOpenSettingsRequested: root.controller.select(4)
            }
            ShellNavBar {
                id: navBar
                objectName: "shellNavBar"
                width: parent.width
                items: root.controller.tabs
                selectedIndex: root.controller.selectedPosition
                labelled: root.controller.navBar.labelled
                phase: root.controller.navBar.phase
                labelHeight: root.labelHeight
                onSelected: position => root.controller.selectPosition(position)
            }
        }
    }

    // The session layer over the whole shell.
    Item {
        id: sessionLayer
        anchors.fill: parent
        readonly property bool wanted: root.controller.sessionPageWanted

        Item {
            objectName: "session-open"
            anchors.fill: parent
            visible: !sessionLayer.wanted
        }
        // While the page is wanted every press, wheel turn and touch over
        // the window stops here, also where the page is still fading in.
        MouseArea {
            objectName: "session-guard"
            anchors.fill: parent
            enabled: sessionLayer.wanted
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            preventStealing: true
            onWheel: wheel => { wheel.accepted = true; }
        }
        Loader {
            id: sessionPage
            objectName: "session-page"
            anchors.fill: parent
            enabled: sessionLayer.wanted
            active: sessionLayer.wanted || opacity > 0
            opacity: sessionLayer.wanted ? 1 : 0
            scale: sessionLayer.wanted ? 1 : 1.015
            source: shell.screenUrl("SessionScreen")
            onLoaded: if (item.resume !== undefined) item.resume.connect(root.controller.resume)
            Behavior on opacity {
                NumberAnimation {
                    duration: Motion.duration(340)
                    easing.type: sessionLayer.wanted ? Easing.OutCubic : Easing.InCubic
                }
            }
            Behavior on scale {
                NumberAnimation { duration: Motion.duration(340); easing.type: Easing.OutCubic }
            }
        }
    }
}
