import QtQuick
import Varnoq.Ui

// A till the server cut off: join the same store again after the owner
// signs in, or wipe this device's stores and start over. From 860 wide the
// intro and the actions stand side by side in a panel; narrower, one
// centred column.
Rectangle {
    id: root
    objectName: "reconnectScreen"
    color: Theme.pageBackground

    readonly property QtObject page: shell.createController("ReconnectScreen", root)
    readonly property var t: shell.strings
    readonly property bool wide: width >= 860

    function askSwitch() {
        if (!page.canSwitch)
            return;
        Overlays.showTypedConfirm(root, {
            title: t.reconnectSwitchTitle,
            body: t.reconnectSwitchBody,
            fieldLabel: t.reconnectSwitchField,
            requiredWord: t.reconnectSwitchWord,
            confirmLabel: t.reconnectSwitchConfirm
        }).then(result => {
            if (result === true)
                root.page.switchAccount();
        });
    }

    CenteredScroll {
        anchors.fill: parent
        margin: 24
        maxWidth: root.wide ? 840 : 440

        Loader {
            width: parent.width
            sourceComponent: root.wide ? wideLayout : narrowLayout
        }
    }

    Component {
        id: wideLayout
        Panel {
            id: panel
            width: parent ? parent.width : 0
            implicitHeight: Math.max(intro.implicitHeight, actions.implicitHeight) + 2 * padding
            padding: 32
            Item {
                width: panel.width - 2 * panel.padding
                height: Math.max(intro.implicitHeight, actions.implicitHeight)
                ReconnectIntro {
                    id: intro
                    width: parent.width - 352 - 32
                    anchors.verticalCenter: parent.verticalCenter
                    t: root.t
                    shopName: root.page.shopName
                }
                Rectangle {
                    x: parent.width - 352 - 16
                    width: 1
                    height: parent.height
                    color: Theme.hairline
                }
                ReconnectActions {
                    id: actions
                    x: parent.width - 352 + 16
                    width: 352 - 16
                    anchors.verticalCenter: parent.verticalCenter
                    page: root.page
                    t: root.t
                    onSwitchRequested: root.askSwitch()
                }
            }
        }
    }
    Component {
        id: narrowLayout
        Column {
            width: parent ? parent.width : 0
            spacing: 28
            ReconnectIntro {
                width: parent.width
                centred: true
                t: root.t
                shopName: root.page.shopName
            }
            ReconnectActions {
                width: parent.width
                noticeCentred: true
                page: root.page
                t: root.t
                onSwitchRequested: root.askSwitch()
            }
        }
    }
}
