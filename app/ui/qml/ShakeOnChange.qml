import QtQuick
import Varnoq.Ui

// Shakes its content sideways (three dying swings over 380 ms) whenever
// `trigger` changes; with motion off nothing moves.
Item {
    id: root

    property int trigger: 0
    property real distance: 10
    default property alias content: body.data
    property real t: 1

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    onTriggerChanged: {
        shake.stop();
        if (Motion.enabled) {
            root.t = 0;
            shake.start();
        } else {
            root.t = 1;
        }
    }

    NumberAnimation {
        id: shake
        target: root
        property: "t"
        from: 0
        to: 1
        duration: Motion.shake
    }

    Item {
        id: body
        anchors.fill: parent
        transform: Translate { x: Motion.shakeOffset(root.t, root.distance) }
    }
}
