import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// "{count} ditahan": opens the held carts.
AbstractButton {
    id: root

    property string label

    implicitHeight: 32
    implicitWidth: row.implicitWidth + 20
    hoverEnabled: true
    Accessible.name: label
    background: Rectangle {
        radius: 8
        color: root.down ? Theme.alpha(Theme.colors.onSurface, 0.1) : Theme.colors.surfaceContainerHigh
        border.width: 1
        border.color: Theme.colors.outlineVariant
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            VarnoqIcon { anchors.verticalCenter: parent.verticalCenter; icon: "pause-circle"; size: 16; color: Theme.colors.onSurfaceVariant }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                font: Theme.font(Theme.LabelMedium, { weight: 600 })
                color: Theme.colors.onSurface
            }
        }
    }
}
