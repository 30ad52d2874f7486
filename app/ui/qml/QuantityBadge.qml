import QtQuick
import Varnoq.Ui

// A count pill (24 high, at least 24 wide) that bounces when the count changes.
Rectangle {
    id: root

    property int count: 0
    property color borderColor: "transparent"
    property real t: 1

    implicitHeight: 24
    implicitWidth: Math.max(24, label.implicitWidth + 12)
    radius: height / 2
    color: Theme.colors.primary
    border.width: borderColor.a > 0 ? 1.5 : 0
    border.color: borderColor
    scale: Motion.badgeScale(t)

    onCountChanged: {
        bounce.stop();
        if (Motion.enabled) {
            t = 0;
            bounce.start();
        } else {
            t = 1;
        }
    }

    NumberAnimation {
        id: bounce
        target: root
        property: "t"
        from: 0
        to: 1
        duration: Motion.bounce
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: String(root.count)
        font: Theme.font(Theme.LabelSmall, { weight: 700 })
        color: Theme.colors.onPrimary
    }
}
