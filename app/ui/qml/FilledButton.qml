import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The theme's filled button: at least 48 x 48, radius 12, label weight 600.
Button {
    id: root

    property color fillColor: Theme.colors.primary
    property color labelColor: Theme.colors.onPrimary
    property string iconName

    readonly property var settings: Theme.components.filledButton

    implicitWidth: Math.max(settings.minWidth, contentItem.implicitWidth + 48)
    implicitHeight: Math.max(settings.minHeight, contentItem.implicitHeight + 20)
    hoverEnabled: true

    background: Rectangle {
        radius: root.settings.radius
        color: root.enabled ? root.fillColor : Theme.alpha(Theme.colors.onSurface, 0.12)
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: root.labelColor
            opacity: root.down ? 0.12 : root.hovered ? 0.08 : 0
        }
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
            color: root.enabled ? root.labelColor : Theme.disabledColor
            elide: Text.ElideRight
        }
    }
    }
}
