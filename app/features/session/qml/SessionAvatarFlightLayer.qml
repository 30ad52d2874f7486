import QtQuick
import Varnoq.Ui

// The copy of an avatar that travels from where it was tapped to the face of
// the running session (340 ms, ease-out cubic), then dissolves (200 ms).
// The target is looked up at every frame, so the copy follows a face that is
// still sliding in. With motion off, or without a laid-out face, it lands at once.
Item {
    id: root

    property rect sourceRect
    property string name
    property Item landing
    signal landed()

    property real travel: 0
    property real dissolve: 0
    property rect lastTarget: sourceRect
    // Where the copy heads for at this tick.
    property rect heading: sourceRect
    onTravelChanged: heading = target()
    property bool done: false

    anchors.fill: parent
    enabled: false // takes no touches

    function target() {
        if (landing && landing.width > 0 && landing.height > 0 && landing.visible) {
            const p = landing.mapToItem(root, 0, 0);
            lastTarget = Qt.rect(p.x, p.y, landing.width, landing.height);
        }
        return lastTarget;
    }
    function land() {
        if (done)
            return;
        done = true;
        if (copy.visible)
            dissolveAnimation.start();
        else
            root.landed();
    }

    OperatorAvatar {
        id: copy
        objectName: "flightCopy"
        visible: Motion.enabled
        readonly property real eased: 1 - Math.pow(1 - root.travel, 3)
        readonly property rect to: root.heading
        x: root.sourceRect.x + (to.x - root.sourceRect.x) * eased
        y: root.sourceRect.y + (to.y - root.sourceRect.y) * eased
        size: root.sourceRect.width + (to.width - root.sourceRect.width) * eased
        name: root.name
        opacity: 1 - root.dissolve
        Accessible.ignored: true
    }

    NumberAnimation { id: travelAnimation; target: root; property: "travel"; from: 0; to: 1; duration: 340; onFinished: root.land() }
    NumberAnimation { id: dissolveAnimation; target: root; property: "dissolve"; from: 0; to: 1; duration: 200; onFinished: root.landed() }

    Component.onCompleted: Qt.callLater(() => {
        if (Motion.enabled && landing && landing.width > 0)
            travelAnimation.start();
        else
            root.land();
    })
}
