import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// One bar: a vertical gradient from its colour down to the same colour at
// 0.3 (0.55 for the last bucket), top corners rounded by 4. It grows to its
// height over 340 ms when first shown and moves when its height changes;
// at once with motion off.
Item {
    id: root

    property real areaHeight: 160
    property real fraction: 0
    property color colour
    property bool last: false
    property string tooltip
    // How many times it has set out for a new height (for tests).
    property int moves: 0

    property real shown: 0
    height: shown * areaHeight
    clip: true

    function _moveTo(target) {
        if (target === shown)
            return;
        if (Motion.enabled)
            moves++;
        shown = target;
    }
    Component.onCompleted: _moveTo(fraction)
    onFractionChanged: _moveTo(fraction)

    Behavior on shown {
        enabled: Motion.enabled
        NumberAnimation {
            duration: 340
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.22, 1.0, 0.36, 1.0, 1.0, 1.0]
        }
    }

    Rectangle {
        width: parent.width
        height: parent.height + 4
        radius: Math.min(4, width / 2)
        gradient: Gradient {
            GradientStop { position: 0; color: root.colour }
            GradientStop { position: 1; color: Theme.alpha(root.colour, root.last ? 0.55 : 0.3) }
        }
    }

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && tooltip.length > 0
    ToolTip.text: tooltip
}
