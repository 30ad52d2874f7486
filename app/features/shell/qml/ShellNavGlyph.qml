import QtQuick
import Varnoq.Ui

// The icon of a navigation item in its 56 x 32 box, with the badge dot.
Item {
    id: root
    property string icon
    property string selectedIcon: icon
    property bool selected: false
    property bool badge: false
    property color badgeColor: Theme.colors.error

    width: 56
    height: 32

    property color tint: selected ? Theme.colors.onPrimaryContainer : Theme.colors.onSurfaceVariant
    Behavior on tint { ColorAnimation { duration: Motion.duration(130); easing.type: Easing.OutCubic } }

    VarnoqIcon {
        id: glyph
        anchors.centerIn: parent
        icon: root.selected ? root.selectedIcon : root.icon
        size: 22
        color: root.tint
    }
    Rectangle {
        objectName: "badgeDot"
        visible: root.badge
        width: 8
        height: 8
        radius: 4
        color: root.badgeColor
        x: glyph.x + glyph.width - 5
        y: glyph.y - 1
    }
}
