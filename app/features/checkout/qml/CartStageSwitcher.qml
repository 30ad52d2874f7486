import QtQuick
import Varnoq.Ui

// One stage element at a time; a new stage slides in (from the right going
// forward, from the left going back) while the old one leaves the other way,
// both fading, over 200 ms. Only the newest element takes input.
Item {
    id: root

    property int stage: 0
    property bool forward: true
    // Components by stage: cart, payment, success.
    property var components: []
    property Item current: null

    clip: true

    function show(animated) {
        const component = components[stage];
        if (!component)
            return;
        const previous = current;
        const d = forward ? 1 : -1;
        const next = component.createObject(root, { width: root.width, height: root.height });
        next.width = Qt.binding(() => root.width);
        next.height = Qt.binding(() => root.height);
        current = next;
        const duration = animated ? Motion.duration(200) : 0;
        if (previous) {
            previous.enabled = false;
            if (duration === 0) {
                previous.destroy();
            } else {
                leave.createObject(root, { target: previous, to: -0.04 * d * root.width, duration: duration }).start();
            }
        }
        if (duration > 0) {
            next.opacity = 0;
            next.x = 0.04 * d * root.width;
            enter.createObject(root, { target: next, duration: duration }).start();
        }
    }
    property bool _ready: false
    onStageChanged: if (_ready) show(true)
    Component.onCompleted: { _ready = true; show(false); }

    Component {
        id: enter
        ParallelAnimation {
            id: anim
            property Item target
            property int duration
            NumberAnimation { target: anim.target; property: "x"; to: 0; duration: anim.duration; easing.type: Easing.OutCubic }
            NumberAnimation { target: anim.target; property: "opacity"; to: 1; duration: anim.duration; easing.type: Easing.OutCubic }
            onFinished: Qt.callLater(() => anim.destroy())
        }
    }
    Component {
        id: leave
        ParallelAnimation {
            id: out
            property Item target
            property real to
            property int duration
            NumberAnimation { target: out.target; property: "x"; to: out.to; duration: out.duration; easing.type: Easing.InCubic }
            NumberAnimation { target: out.target; property: "opacity"; to: 0; duration: out.duration; easing.type: Easing.InCubic }
            onFinished: { const t = out.target; Qt.callLater(() => { if (t) t.destroy(); out.destroy(); }); }
        }
    }
}
