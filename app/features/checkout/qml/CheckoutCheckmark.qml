import QtQuick
import QtQuick.Shapes
import Varnoq.Ui

// The animated check mark of a recorded sale: a filled circle grows in,
// its ring closes and the tick draws itself, once, in the primary colour.
Item {
    id: root

    property color color: Theme.colors.primary
    property real progress: Motion.enabled ? 0 : 1

    implicitWidth: 200
    implicitHeight: 200

    NumberAnimation on progress {
        running: Motion.enabled
        from: 0
        to: 1
        duration: 900
        easing.type: Easing.OutCubic
    }

    readonly property real s: Math.min(width, height)
    readonly property real fill: Math.min(1, progress / 0.45)
    readonly property real tick: Math.max(0, Math.min(1, (progress - 0.4) / 0.6))

    Rectangle {
        anchors.centerIn: parent
        width: root.s * 0.78 * root.fill
        height: width
        radius: width / 2
        color: Theme.alpha(root.color, 0.14)
    }

    Shape {
        anchors.centerIn: parent
        width: root.s
        height: root.s

        ShapePath {
            strokeColor: root.color
            strokeWidth: root.s * 0.04
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.s / 2
                centerY: root.s / 2
                radiusX: root.s * 0.39
                radiusY: root.s * 0.39
                startAngle: -90
                sweepAngle: 360 * root.fill
            }
        }
        ShapePath {
            strokeColor: root.color
            strokeWidth: root.s * 0.06
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            startX: root.s * 0.31
            startY: root.s * 0.52
            PathLine {
                x: root.s * (0.31 + 0.13 * Math.min(1, root.tick / 0.4))
                y: root.s * (0.52 + 0.13 * Math.min(1, root.tick / 0.4))
            }
            PathLine {
                x: root.tick <= 0.4 ? root.s * (0.31 + 0.13 * root.tick / 0.4)
                                    : root.s * (0.44 + 0.27 * (root.tick - 0.4) / 0.6)
                y: root.tick <= 0.4 ? root.s * (0.52 + 0.13 * root.tick / 0.4)
                                    : root.s * (0.65 - 0.29 * (root.tick - 0.4) / 0.6)
            }
        }
    }
}
