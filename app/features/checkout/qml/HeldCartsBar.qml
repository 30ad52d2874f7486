import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The narrow layout's bar of held carts: count and their total; a tap opens
// them.
AbstractButton {
    id: root

    property string label
    property string totalText
    property real safeBottom: 0

    implicitHeight: Math.max(48, row.implicitHeight + 20 + safeBottom)
    Accessible.name: label
    background: Rectangle {
        color: root.down ? Theme.colors.surfaceContainerHigh : Theme.colors.surfaceContainerLow
        Rectangle { width: parent.width; height: 1; color: Theme.hairline }
    }
    contentItem: Item {
        RowLayout {
            id: row
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: 20
            anchors.rightMargin: 16
            anchors.topMargin: 10
            spacing: 12
            Rectangle {
                implicitWidth: 32
                implicitHeight: 32
                radius: 16
                color: Theme.colors.secondaryContainer
                VarnoqIcon { anchors.centerIn: parent; icon: "pause-circle"; size: 18; color: Theme.colors.onSecondaryContainer }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    Layout.fillWidth: true
                    text: root.label
                    font: Theme.font(Theme.BodyMedium, { weight: 600 })
                    color: Theme.colors.onSurface
                    elide: Text.ElideRight
                }
                Text {
                    Layout.fillWidth: true
                    text: root.totalText
                    font: Theme.bodySmall
                    color: Theme.colors.onSurfaceVariant
                    elide: Text.ElideRight
                }
            }
            VarnoqIcon { icon: "caret-right"; size: 18; color: Theme.colors.onSurfaceVariant }
        }
    }
}
