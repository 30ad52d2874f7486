import QtQuick
import Varnoq.Ui

// A storefront drawn in the brand colour: an awning, a window and a door
// in a soft disc, square of `size`. Decoration only.
Item {
    id: root

    property real size: 212
    readonly property real u: size / 100
    readonly property color ink: Theme.colors.primary

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.alpha(root.ink, 0.08)
    }
    // The shop front.
    Rectangle {
        x: 22 * root.u; y: 40 * root.u
        width: 56 * root.u; height: 38 * root.u
        radius: 3 * root.u
        color: Theme.alpha(root.ink, 0.16)
        border.width: 2.4 * root.u
        border.color: root.ink
    }
    // The awning: five stripes, alternately solid and light.
    Row {
        x: 18 * root.u; y: 28 * root.u
        Repeater {
            model: 5
            Rectangle {
                required property int index
                width: 12.8 * root.u
                height: 14 * root.u
                radius: 6 * root.u
                color: index % 2 === 0 ? root.ink : Theme.alpha(root.ink, 0.45)
            }
        }
    }
    // The window.
    Rectangle {
        x: 30 * root.u; y: 50 * root.u
        width: 22 * root.u; height: 16 * root.u
        radius: 2 * root.u
        color: Theme.colors.surface
        border.width: 2 * root.u
        border.color: root.ink
    }
    // The door.
    Rectangle {
        x: 58 * root.u; y: 50 * root.u
        width: 13 * root.u; height: 28 * root.u
        radius: 2 * root.u
        color: root.ink
        Rectangle {
            x: 9 * root.u; y: 13 * root.u
            width: 2 * root.u; height: 2 * root.u
            radius: root.u
            color: Theme.colors.surface
        }
    }
    // The ground line.
    Rectangle {
        x: 14 * root.u; y: 78 * root.u
        width: 72 * root.u; height: 2.4 * root.u
        radius: 1.2 * root.u
        color: root.ink
    }
}
