import QtQuick
import Varnoq.Ui

// Press feedback: shrinks its content to `pressedScale` while a pointer is
// down inside it. It only listens; the press still reaches the content.
// `pressEnabled` false never scales.
Item {
    id: root

    default property alias content: body.data
    property real pressedScale: 0.96
    property bool pressEnabled: true
    readonly property bool pressed: point.active

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    PointHandler {
        id: point
        acceptedButtons: Qt.AllButtons
    }

    Item {
        id: body
        anchors.fill: parent
        scale: root.pressed && root.pressEnabled ? root.pressedScale : 1.0
        transformOrigin: Item.Center
        Behavior on scale {
            NumberAnimation {
                duration: Motion.duration(130)
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Motion.easeOut
            }
        }
    }
}
