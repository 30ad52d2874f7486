import QtQuick
import Varnoq.Ui

// Fades its content in and lets it rise a little whenever `revealKey`
// changes. Nothing plays on first display; with motion off the content is
// simply replaced.
Item {
    id: root

    property var revealKey
    default property alias content: body.data
    property real offsetX: 0
    property real offsetY: 0.015
    property int duration: Motion.reveal
    property real progress: 1

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    onRevealKeyChanged: {
        if (!body.ready)
            return;
        reveal.stop();
        if (Motion.enabled) {
            root.progress = 0;
            reveal.start();
        } else {
            root.progress = 1;
        }
    }

    NumberAnimation {
        id: reveal
        target: root
        property: "progress"
        from: 0
        to: 1
        duration: root.duration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Motion.easeOutCubic
    }

    Item {
        id: body
        property bool ready: false
        width: root.width
        height: root.height
        opacity: root.progress
        transform: Translate {
            x: (1 - root.progress) * root.offsetX * body.width
            y: (1 - root.progress) * root.offsetY * body.height
        }
        Component.onCompleted: ready = true
    }
}
