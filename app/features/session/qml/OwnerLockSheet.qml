import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The owner lock sheet: the owner types the owner PIN to approve one action.
Column {
    id: root

    property var controller
    property var sheet
    readonly property var t: controller.text

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result); }
    }

    PaneHeader {
        width: parent.width
        title: root.t.title
        closable: true
        onClose: if (root.sheet) root.sheet.done(undefined)
    }
    Item {
        width: parent.width
        height: body.implicitHeight + 40
        Column {
            id: body
            x: 24
            y: 20
            width: parent.width - 48
            spacing: 8
            BusyIndicator {
                visible: !root.controller.loaded
                running: visible
                anchors.horizontalCenter: parent.horizontalCenter
                width: 28
                height: 28
            }
            Text {
                visible: root.controller.loaded && !root.controller.hasLock
                width: parent.width
                text: root.t.missing
                font: Theme.bodyMedium
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Column {
                visible: root.controller.loaded && root.controller.hasLock
                width: parent.width
                spacing: 8
                Text {
                    width: parent.width
                    text: root.t.intro
                    font: Theme.bodyMedium
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 6 }
                Text {
                    text: root.t.label
                    font: Theme.font(Theme.TitleSmall, { weight: 600 })
                    color: Theme.colors.onSurface
                }
                Text {
                    width: parent.width
                    text: root.t.hint
                    font: Theme.bodySmall
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 8 }
                PinPad {
                    objectName: "ownerLockPad"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(320, parent.width)
                    value: root.controller.pin
                    errorText: root.controller.error
                    enabled: !root.controller.busy
                    autofocus: true
                    onChanged: v => root.controller.padChanged(v)
                    onCompleted: v => root.controller.unlock(v)
                }
                BusyIndicator {
                    visible: root.controller.busy
                    running: visible
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 24
                    height: 24
                }
                TextButton {
                    objectName: "ownerLockForgot"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.t.forgot
                    enabled: !root.controller.busy
                    onClicked: root.controller.forgot()
                }
            }
        }
    }
}
