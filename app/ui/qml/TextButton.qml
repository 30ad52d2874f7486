import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The theme's text button: radius 10, label weight 600 in primary.
Button {
    id: root

    property color labelColor: Theme.colors.primary
    readonly property var settings: Theme.components.textButton

    implicitWidth: contentItem.implicitWidth + 24
    implicitHeight: Math.max(40, contentItem.implicitHeight + 16)
    hoverEnabled: true

    background: Rectangle {
        radius: root.settings.radius
        color: Theme.alpha(root.labelColor, root.down ? 0.12 : root.hovered ? 0.08 : 0)
    }
    contentItem: Text {
        text: root.text
        font: Theme.font(Theme.LabelLarge, { weight: root.settings.labelWeight })
        color: root.enabled ? root.labelColor : Theme.disabledColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
