import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The session page over a SessionScreenController: who is at the till, the
// people who may sign in and the PIN stage. Wide windows show the running
// session in a card beside the people; phones show it as a band above them.
// The page takes every press and the keyboard while it shows; when nothing
// holds it on the till, "Tutup" and Escape go back to where the person was.
FocusScope {
    id: root

    property var page
    readonly property bool wide: Theme.isWideLayout(width)
    property real entrance: 0

    NumberAnimation on entrance {
        id: entranceAnimation
        from: 0
        to: 1
        duration: 620
        running: false
    }
    Component.onCompleted: {
        if (Motion.enabled)
            entranceAnimation.start();
        else
            entrance = 1;
        // Once the page stands in the window (the layer is still being
        // built now).
        Qt.callLater(root.takeKeys);
    }
    function takeKeys() {
        if (!root.page.padShown)
            root.forceActiveFocus();
    }
    // Escape: the PIN stage goes back to the people list (the pad lets the
    // key through to here); the list leaves the page when it may be left,
    // wherever the keyboard focus is, unless an owner sheet lies over it.
    Keys.onEscapePressed: event => { event.accepted = root.page.escape(); }
    Shortcut {
        sequences: [StandardKey.Cancel]
        context: Qt.WindowShortcut
        enabled: root.visible && root.page.canLeave && !root.page.padShown && !root.page.settingUp
        onActivated: root.page.leave()
    }
    // Back on the people list (nothing there takes the keyboard), the page
    // keeps the keys for Escape.
    Connections {
        target: root.page
        function onSelectionChanged() { root.takeKeys(); }
    }
    // The eased progress of a block over its part of the entrance.
    function part(from, to) {
        const t = Math.max(0, Math.min(1, (entrance - from) / (to - from)));
        return 1 - Math.pow(1 - t, 3);
    }

    AmbientBackdrop { anchors.fill: parent }
    // Every press, wheel turn and hover over the page stays on it: nothing
    // reaches the shell beneath. A press also takes the keys back for Escape.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
        onPressed: root.forceActiveFocus()
        onWheel: wheel => { wheel.accepted = true; }
    }

    // Only the layout in use is made: the page opens in one pass. The
    // Loader takes its size from the box, centred on the page.
    Loader {
        id: layout
        anchors.centerIn: parent
        sourceComponent: root.wide ? wideLayout : phoneLayout
    }

    // The way back while nothing holds the page on the till: in the wide
    // form at the page's top-right corner, in the phone form beside the
    // store header.
    IconButton {
        id: leaveButton
        objectName: "sessionLeave"
        z: 5
        visible: root.page.canLeave
        iconName: "x"
        tooltip: root.page.text.leave
        x: root.width - width - (root.wide ? 16 : (root.width - root.phoneWidth) / 2)
        y: root.wide ? 16 : (root.height - root.phoneHeight) / 2 + 4
        onClicked: root.page.leave()
    }
    readonly property real phoneWidth: Math.min(root.width - 32, 1080)
    readonly property real phoneHeight: Math.min(root.height - 24, 760)

    // Wide: the store and the running session on the left, the people on the right.
    Component {
        id: wideLayout
        Item {
            id: wideBox
            objectName: "sessionBox"
            width: Math.min(root.width - 64, 856)
            height: Math.max(0, Math.min(root.height - 64, wideRow.implicitHeight))

            Row {
                id: wideRow
                width: parent.width
                spacing: 56
                Column {
                    width: 340
                    spacing: 20
                    SessionStoreHeader {
                        width: parent.width
                        page: root.page
                        opacity: root.part(0, 0.55)
                        transform: Translate { x: (1 - root.part(0, 0.55)) * -0.03 * 340 }
                    }
                    FloatingCard {
                        width: parent.width
                        height: card.implicitHeight + 12
                        opacity: root.part(0.02, 0.70)
                        transform: Translate { x: (1 - root.part(0.02, 0.70)) * -0.03 * 340 }
                        SessionActiveCard {
                            id: card
                            width: parent.width
                            page: root.page
                        }
                    }
                }
                Column {
                    width: wideBox.width - 340 - 56
                    spacing: 20
                    SessionPeopleHeader {
                        page: root.page
                        opacity: root.part(0.02, 0.55)
                        transform: Translate { x: (1 - root.part(0.02, 0.55)) * 0.03 * width }
                    }
                    FloatingCard {
                        width: parent.width
                        height: wideEntry.implicitHeight + 12
                        shadowed: true
                        opacity: root.part(0.08, 1)
                        transform: Translate { y: (1 - root.part(0.08, 1)) * 0.02 * height }
                        SessionEntryBody {
                            id: wideEntry
                            width: parent.width
                            height: implicitHeight
                            maxHeight: root.height - 64 - 100 - 12
                            page: root.page
                            showChange: false
                        }
                    }
                }
            }
        }
    }

    // The avatar that opened the page flies into the running session's face
    // (declared last so that it lies over everything).
    Loader {
        z: 10
        anchors.fill: parent
        active: root.page.flying
        sourceComponent: SessionAvatarFlightLayer {
            sourceRect: root.page.flightSource
            name: root.page.flightName
            landing: root.findFace(layout.item)
            onLanded: root.page.flightLanded()
        }
    }
    function findFace(item) {
        if (!item || !item.visible)
            return null;
        if (item.objectName === "sessionFace")
            return item;
        for (let i = 0; i < item.children.length; ++i) {
            const found = findFace(item.children[i]);
            if (found)
                return found;
        }
        return null;
    }

    // Phone: the store, then the running session over the people.
    Component {
        id: phoneLayout
        Column {
            id: phoneBox
            objectName: "sessionBox"
            width: root.phoneWidth
            height: root.phoneHeight
            spacing: 16
            SessionStoreHeader {
                id: phoneHeader
                width: parent.width - (root.page.canLeave ? leaveButton.width + 8 : 0)
                page: root.page
                opacity: root.part(0, 0.55)
                transform: Translate { y: (1 - root.part(0, 0.55)) * 0.03 * phoneHeader.height }
            }
            Column {
                width: parent.width
                height: phoneBox.height - phoneHeader.height - 16
                opacity: root.part(0.10, 1)
                transform: Translate { y: (1 - root.part(0.10, 1)) * 0.03 * 200 }
                Item {
                    width: parent.width
                    height: root.page.padShown ? 0 : bandCard.height + 12
                    clip: true
                    Behavior on height {
                        NumberAnimation { duration: Motion.duration(340); easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeOutCubic }
                    }
                    FloatingCard {
                        id: bandCard
                        width: parent.width
                        height: band.implicitHeight + 12
                        SessionActiveBand {
                            id: band
                            width: parent.width
                            page: root.page
                        }
                    }
                }
                FloatingCard {
                    width: parent.width
                    height: phoneEntry.implicitHeight + 12
                    SessionEntryBody {
                        id: phoneEntry
                        width: parent.width
                        height: implicitHeight
                        maxHeight: phoneBox.height - phoneHeader.height - 16 - (root.page.padShown ? 0 : bandCard.height + 12) - 12
                        page: root.page
                        showChange: true
                    }
                }
            }
        }
    }
}
