import QtQuick
import Varnoq.Ui

// The pulsing dot of a running session; still while motion is off.
Rectangle {
    id: root

    width: 7
    height: 7
    radius: 3.5
    color: Theme.colors.primary
    property real pulse: 0
    opacity: 1 - 0.65 * pulse
    scale: 1 - 0.28 * pulse

    SequentialAnimation on pulse {
        running: Motion.enabled && root.visible
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 1500; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 1; to: 0; duration: 1500; easing.type: Easing.InOutQuad }
    }
}
