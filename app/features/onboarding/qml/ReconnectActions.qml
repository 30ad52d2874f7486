import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The way back: the reassurance, the failure (when there is one), "Masuk &
// sambungkan lagi" with its hint, and "Pakai akun atau toko lain".
Column {
    id: root

    property var page
    property var t
    property bool noticeCentred: false
    signal switchRequested()

    spacing: 14

    ReconnectNotice {
        width: parent.width
        icon: "shield"
        title: root.t.reconnectSafeTitle
        text: root.t.reconnectSafeBody
        centred: root.noticeCentred
    }
    ReconnectNotice {
        objectName: "reconnectError"
        visible: root.page.error.length > 0
        width: parent.width
        error: true
        icon: "warning-circle"
        title: root.t.reconnectFailedTitle
        text: root.page.error
        centred: root.noticeCentred
        Accessible.role: Accessible.AlertMessage
        Accessible.name: title + ". " + text
    }
    FilledButton {
        id: go
        objectName: "reconnectButton"
        width: parent.width
        // While busy it keeps its brand colours and shows a spinner.
        enabled: !root.page.reconnecting
        text: root.page.reconnecting ? root.t.reconnectBusy : root.t.reconnectAction
        background: Rectangle {
            radius: go.settings.radius
            color: go.fillColor
        }
        contentItem: Item {
            implicitWidth: busyRow.implicitWidth
            implicitHeight: busyRow.implicitHeight
            Row {
                id: busyRow
                anchors.centerIn: parent
                spacing: 10
                BusyIndicator {
                    objectName: "reconnectSpinner"
                    visible: root.page.reconnecting
                    running: visible
                    width: 20
                    height: 20
                    padding: 0
                    palette.dark: go.labelColor
                    anchors.verticalCenter: parent.verticalCenter
                }
                VarnoqIcon {
                    visible: !root.page.reconnecting
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "sign-in"
                    size: 18
                    color: go.labelColor
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: go.text
                    font: Theme.font(Theme.LabelLarge, { weight: go.settings.labelWeight })
                    color: go.labelColor
                }
            }
        }
        onClicked: root.page.reconnect(root.Window.width)
    }
    Text {
        width: parent.width
        text: root.t.reconnectHint
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    TextButton {
        objectName: "reconnectSwitch"
        width: parent.width
        text: root.t.reconnectSwitch
        enabled: root.page.canSwitch
        onClicked: root.switchRequested()
    }
}
