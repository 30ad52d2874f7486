import QtQuick
import Varnoq.Ui

// The signed-in person in the navigation rail: their avatar with a pulsing
// presence dot; nothing while nobody is signed in. A tap runs `opened`.
Item {
    id: root

    property string operatorName
    property bool hasOperator: false
    property string sessionLabel
    // The tap: the caller records the avatar flight from `faceRect()`
    // (origin rail), then opens the session page.
    signal opened()

    // The presence dot pulses a few times after a change (a sign-in, another
    // person, the avatar appearing, motion coming on), then rests, so that
    // an idle till draws no frames.
    readonly property int pulseDuration: 2 * 2200
    readonly property int pulses: 1
    readonly property bool pulsing: presencePulse.running
    function replayPulse() {
        if (Motion.enabled && root.visible && root.hasOperator) {
            presencePulse.restart();
        } else {
            presencePulse.stop();
            presence.scale = 1;
        }
    }
    readonly property bool motionOn: Motion.enabled
    onMotionOnChanged: replayPulse()
    onVisibleChanged: replayPulse()
    onHasOperatorChanged: replayPulse()
    onOperatorNameChanged: replayPulse()
    Component.onCompleted: replayPulse()

    // The avatar's box on the window.
    function faceRect() {
        const p = avatar.mapToItem(null, 0, 0);
        return Qt.rect(p.x, p.y, avatar.width, avatar.height);
    }

    implicitWidth: 44
    implicitHeight: 44
    opacity: hasOperator ? 1 : 0
    scale: hasOperator ? 1 : 0.86
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: Motion.duration(200); easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeOutCubic } }
    Behavior on scale { NumberAnimation { duration: Motion.duration(200); easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeOutCubic } }
    Accessible.role: Accessible.Button
    Accessible.name: sessionLabel + ": " + operatorName

    PressScale {
        anchors.centerIn: parent
        width: 40
        height: 40
        pressedScale: 0.94
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: hover.hovered ? Theme.alpha(Theme.colors.surfaceContainerHigh, 0.8) : "transparent"
            Behavior on color { ColorAnimation { duration: Motion.duration(130) } }
            OperatorAvatar {
                id: avatar
                objectName: "session-rail-face"
                anchors.centerIn: parent
                name: root.operatorName
                size: 30
                scale: hover.hovered ? 1.07 : 1
                Behavior on scale { NumberAnimation { duration: Motion.duration(130) } }
                Rectangle {
                    id: presence
                    objectName: "sessionPresenceDot"
                    width: 10
                    height: 10
                    radius: 5
                    x: parent.width - 9
                    y: parent.height - 9
                    color: Theme.colors.primary
                    border.width: 2
                    border.color: Theme.colors.surfaceContainerLowest
                    SequentialAnimation on scale {
                        id: presencePulse
                        running: false
                        loops: root.pulses
                        NumberAnimation { from: 1; to: 1.18; duration: root.pulseDuration / 2; easing.type: Easing.InOutQuad }
                        NumberAnimation { from: 1.18; to: 1; duration: root.pulseDuration / 2; easing.type: Easing.InOutQuad }
                    }
                }
            }
            HoverHandler { id: hover }
            TapHandler { onTapped: root.opened() }
        }
    }
}
