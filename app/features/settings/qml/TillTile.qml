import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// One till of the store: its name (with "Kasir ini" for this device), when
// it was last active, and a menu to rename or revoke it.
Item {
    id: root

    property var till
    property var t: shell.strings
    signal renameRequested()
    signal revokeRequested()

    implicitHeight: 64

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        spacing: 14
        VarnoqIcon {
            icon: root.till.revoked ? "link-break" : "cash-register"
            size: 22
            color: root.till.revoked ? Theme.colors.error : Theme.colors.onSurfaceVariant
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                id: titleRow
                Layout.fillWidth: true
                spacing: 8
                Text {
                    // The name takes what the badge leaves and is cut with an ellipsis.
                    Layout.fillWidth: true
                    Layout.maximumWidth: implicitWidth
                    text: root.till.name
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.font(Theme.BodyLarge, { weight: 600 })
                    color: Theme.colors.onSurface
                }
                Rectangle {
                    id: thisBadge
                    objectName: "thisTillBadge"
                    visible: root.till.isThisTill
                    radius: height / 2
                    color: Theme.colors.primaryContainer
                    implicitWidth: badge.implicitWidth + 16
                    implicitHeight: badge.implicitHeight + 4
                    Text {
                        id: badge
                        anchors.centerIn: parent
                        text: root.t.tillsThisTill
                        font: Theme.labelSmall
                        color: Theme.colors.onPrimaryContainer
                    }
                }
            }
            Text {
                Layout.fillWidth: true
                text: root.till.subtitle
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                elide: Text.ElideRight
            }
        }
        IconButton {
            id: menuButton
            objectName: "tillMenu-" + root.till.id
            iconName: "dots-three-vertical"
            tooltip: root.t.tillsManage
            onClicked: menu.open()
            Menu {
                id: menu
                y: menuButton.height
                MenuItem {
                    objectName: "tillRename-" + root.till.id
                    text: root.t.tillsRename
                    onTriggered: root.renameRequested()
                }
                MenuItem {
                    objectName: "tillRevoke-" + root.till.id
                    visible: !root.till.revoked
                    height: visible ? implicitHeight : 0
                    text: root.t.tillsRevoke
                    onTriggered: root.revokeRequested()
                }
            }
        }
    }
}
