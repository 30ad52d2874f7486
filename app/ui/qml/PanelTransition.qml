import QtQuick
import Varnoq.Ui

// The presence of a panel that leaves with an animation. While `active` the
// panel built by `delegate` is shown (rising from wherever it stands); when
// `active` turns false it stays, ignoring input, while `away` runs to 1, and
// `handBack` is emitted once it has fully left (after the next frame). The
// delegate reads `away` (0 in place, 1 gone) from its `transition` property.
Item {
    id: root

    property bool active: false
    property Component delegate
    property real away: 1
    property bool leaving: false
    signal handBack()

    readonly property bool present: active || leaving
    property bool _started: false

    function _rise() {
        leaving = false;
        leave.stop();
        if (Motion.enabled) {
            rise.from = away;
            rise.duration = Math.round(Motion.reveal * away);
            rise.start();
        } else {
            rise.stop();
            away = 0;
        }
    }
    function _handBack() {
        Qt.callLater(() => {
            if (!root || root.active || !root.leaving)
                return;
            root.leaving = false;
            root.handBack();
        });
    }

    onActiveChanged: {
        if (!_started)
            return;
        if (active) {
            _rise();
        } else if (Motion.enabled) {
            rise.stop();
            leaving = true;
            leave.start();
        } else {
            rise.stop();
            away = 1;
            leaving = true;
            _handBack();
        }
    }
    Component.onCompleted: {
        _started = true;
        if (active)
            _rise();
    }

    NumberAnimation {
        id: rise
        target: root
        property: "away"
        to: 0
    }
    NumberAnimation {
        id: leave
        target: root
        property: "away"
        from: 0
        to: 1
        duration: Motion.reveal
        onFinished: {
            if (root.leaving && root.away >= 1)
                root._handBack();
        }
    }

    Loader {
        id: loader
        anchors.fill: parent
        active: root.present
        sourceComponent: root.delegate
        enabled: root.active
        onLoaded: {
            if (item && "transition" in item)
                item.transition = root;
        }
    }
}
