import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The theme's outlined button: at least 48 x 48, hairline side, radius 12.
Button {
    id: root

    property string iconName
    readonly property var settings: Theme.components.outlinedButton

    implicitWidth: Math.max(settings.minWidth, contentItem.implicitWidth + 48)
    implicitHeight: Math.max(settings.minHeight, contentItem.implicitHeight + 20)
    hoverEnabled: true

    background: Rectangle {
        radius: root.settings.radius
        color: root.down ? Theme.alpha(Theme.colors.onSurface, 0.08)
             : root.hovered ? Theme.alpha(Theme.colors.onSurface, 0.04) : "transparent"
        border.width: root.settings.borderWidth
        border.color: root.settings.borderColor
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        VarnoqIcon {
            visible: root.iconName.length > 0
            anchors.verticalCenter: parent.verticalCenter
            icon: root.iconName
            size: 18
            color: label.color
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: Theme.font(Theme.LabelLarge, { weight: root.settings.labelWeight })
            color: root.enabled ? root.settings.foreground : Theme.disabledColor
            elide: Text.ElideRight
        }
    }
    }
}
