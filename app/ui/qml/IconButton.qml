import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// A round icon-only button (40 x 40) with an optional tooltip.
AbstractButton {
    id: root

    property string iconName
    property real iconSize: 22
    property color iconColor: Theme.colors.onSurfaceVariant
    property string tooltip

    implicitWidth: 40
    implicitHeight: 40
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.name: tooltip
    Accessible.role: Accessible.Button

    background: Rectangle {
        radius: width / 2
        color: root.down ? Theme.alpha(Theme.colors.onSurface, 0.1)
             : root.hovered ? Theme.alpha(Theme.colors.onSurface, 0.06) : "transparent"
    }
    contentItem: Item {
        VarnoqIcon {
            anchors.centerIn: parent
            icon: root.iconName
            size: root.iconSize
            color: root.enabled ? root.iconColor : Theme.disabledColor
        }
    }

    ToolTip.visible: tooltip.length > 0 && hovered
    ToolTip.text: tooltip
    ToolTip.delay: 600
}
