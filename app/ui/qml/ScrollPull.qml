import QtQuick
import Varnoq.Ui

// Turns a pull past the top of a list into a pull distance: the list stops
// hard at its edges, and while one finger drags it down past its top each
// change of the distance is reported (`pulled`), then the release velocity
// (`released`) when the finger lifts with a pull under way. A finger that
// moves back above where the pull began brings the pull to 0 and the list
// scrolls normally again. `flickable` is the list inside.
Item {
    id: root

    property Flickable flickable
    default property alias content: body.data
    signal pulled(real delta)
    signal released(real velocity)

    property real pull: 0
    // The window y where the pull began: above the finger by the overscroll.
    property real anchor: 0

    onFlickableChanged: {
        if (flickable) {
            flickable.boundsBehavior = Flickable.DragOverBounds;
            flickable.boundsMovement = Flickable.StopAtBounds;
        }
    }

    function _track() {
        if (!flickable || !point.active || pull !== 0)
            return;
        // The list reports how far the finger went past its top; from then
        // on the pull follows the finger on the window (the list moves with
        // the panel it drags).
        const over = Math.max(0, -flickable.verticalOvershoot);
        if (over <= 0)
            return;
        anchor = point.point.scenePosition.y - over;
        _pullTo(point.point.scenePosition.y);
    }
    function _pullTo(y) {
        const distance = Math.max(0, y - anchor);
        if (distance !== pull) {
            const delta = distance - pull;
            pull = distance;
            root.pulled(delta);
        }
    }

    Connections {
        target: root.flickable
        function onVerticalOvershootChanged() { root._track(); }
    }

    Item {
        id: body
        anchors.fill: parent
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i) {
                children[i].width = Qt.binding(() => body.width);
                children[i].height = Qt.binding(() => body.height);
            }
        }
    }

    // Above the list, so that it sees the finger before the list takes it;
    // it only watches and leaves the finger to the list.
    Item {
        anchors.fill: parent
        PointHandler {
            id: point
            // One finger at a time; others are ignored while it is down.
            onPointChanged: if (active && root.pull > 0) root._pullTo(point.point.scenePosition.y)
            onActiveChanged: {
                if (active)
                    return;
                const had = root.pull > 0;
                const v = point.point.velocity.y;
                root.pull = 0;
                if (had)
                    root.released(isFinite(v) ? v : 0);
            }
        }
    }
}
