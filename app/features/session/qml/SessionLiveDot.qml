import QtQuick
import Varnoq.Ui

// The pulsing dot of a running session. It pulses a few times when it
// appears (and when motion comes on), then rests at full size, so that an
// idle till draws no frames; still while motion is off.
Rectangle {
    id: root

    // One pulse, there and back, and how many play after a change.
    readonly property int pulseDuration: 2 * 1500
    readonly property int pulses: 2
    readonly property bool pulsing: pulseAnimation.running
    property real pulse: 0

    width: 7
    height: 7
    radius: 3.5
    color: Theme.colors.primary
    opacity: 1 - 0.65 * pulse
    scale: 1 - 0.28 * pulse

    SequentialAnimation on pulse {
        id: pulseAnimation
        running: false
        loops: root.pulses
        NumberAnimation { from: 0; to: 1; duration: root.pulseDuration / 2; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 1; to: 0; duration: root.pulseDuration / 2; easing.type: Easing.InOutQuad }
    }
    function replay() {
        if (Motion.enabled && root.visible) {
            pulseAnimation.restart();
        } else {
            pulseAnimation.stop();
            root.pulse = 0;
        }
    }
    readonly property bool motionOn: Motion.enabled
    onMotionOnChanged: replay()
    onVisibleChanged: replay()
    Component.onCompleted: replay()
}
