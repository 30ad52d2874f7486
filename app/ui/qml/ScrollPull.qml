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

    onFlickableChanged: {
        if (flickable) {
            flickable.boundsBehavior = Flickable.DragOverBounds;
            flickable.boundsMovement = Flickable.StopAtBounds;
        }
    }

    function _track() {
        if (!flickable || !point.active)
            return;
        // The list reports how far the finger went past its top.
        const distance = Math.max(0, -flickable.verticalOvershoot);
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

    PointHandler {
        id: point
        // One finger at a time; others are ignored while it is down.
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
}
