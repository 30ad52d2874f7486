import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// "Tahan transaksi": parks the cart. Without a label an icon button, with
// one ("Tahan") a text button with the same icon.
AbstractButton {
    id: root

    property string label
    property string tooltip

    implicitWidth: label.length > 0 ? row.implicitWidth + 24 : 48
    implicitHeight: 48
    hoverEnabled: true
    Accessible.name: label.length > 0 ? label : tooltip
    ToolTip.visible: hovered && tooltip.length > 0 && label.length === 0
    ToolTip.text: tooltip
    background: Rectangle {
        radius: root.label.length > 0 ? 12 : width / 2
        color: root.down ? Theme.alpha(Theme.colors.onSurface, 0.1)
             : root.hovered ? Theme.alpha(Theme.colors.onSurface, 0.06) : "transparent"
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            VarnoqIcon {
                anchors.verticalCenter: parent.verticalCenter
                icon: "pause-circle"
                size: 22
                color: root.enabled ? Theme.colors.onSurfaceVariant : Theme.disabledColor
            }
            Text {
                visible: root.label.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                font: Theme.font(Theme.LabelLarge, { weight: 600 })
                color: root.enabled ? Theme.colors.primary : Theme.disabledColor
            }
        }
    }
}
