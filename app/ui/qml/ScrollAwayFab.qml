import QtQuick
import Varnoq.Ui

// A floating button that gets out of the way while the list scrolls down:
// it sits 16 px from the right and bottom edges, hides (slides down by twice
// its height and fades) on a scroll towards the end and shows again on any
// scroll towards the start and whenever the list is at its top.
Item {
    id: root

    property Flickable flickable
    property alias fab: fabSlot.data
    default property alias content: body.data
    property bool shown: true

    property real _lastY: 0

    // Another list (or none): the button shows, and that list's moves count
    // from where it stands.
    onFlickableChanged: {
        _lastY = flickable ? flickable.contentY : 0;
        _show(true);
    }

    function _show(value) {
        if (shown !== value)
            shown = value;
    }

    Connections {
        target: root.flickable
        function onContentYChanged() {
            const f = root.flickable;
            const top = f.contentY <= f.originY - f.topMargin;
            const delta = f.contentY - root._lastY;
            root._lastY = f.contentY;
            if (top)
                root._show(true);
            else if (f.moving && delta > 0)
                root._show(false);
            else if (f.moving && delta < 0)
                root._show(true);
        }
        function onContentHeightChanged() {
            const f = root.flickable;
            root._show(f.contentY <= f.originY - f.topMargin);
        }
        function onHeightChanged() {
            const f = root.flickable;
            root._show(f.contentY <= f.originY - f.topMargin);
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

    Item {
        id: fabSlot
        objectName: "scrollAwayFab"
        visible: children.length > 0
        width: childrenRect.width
        height: childrenRect.height
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        enabled: root.shown
        opacity: root.shown ? 1 : 0
        transform: Translate {
            y: root.shown ? 0 : 2 * fabSlot.height
            Behavior on y {
                NumberAnimation {
                    duration: Motion.duration(130)
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: Motion.easeOutCubic
                }
            }
        }
        Behavior on opacity {
            NumberAnimation {
                duration: Motion.duration(130)
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Motion.easeOutCubic
            }
        }
    }
}
