import QtQuick
import Varnoq.Ui

// Places a sliding panel in its area: collapsed only its 72 px header peeks
// out, expanded it stands whole against the bottom edge; the drag offset
// moves it between the two, and `hide` (0..1) lowers it below the edge.
// The panel is as tall as its content, at most the area less `topInset`.
Item {
    id: root

    property bool expanded: false
    property real topInset: 0
    property real hide: 0
    property PanelDrag drag
    default property alias surface: panel.data

    readonly property real dragOffset: drag ? drag.offset : 0
    property real extent: expanded ? 1 : 0
    readonly property real contentHeight: panel.children.length > 0 ? panel.children[0].implicitHeight : 0
    property real panelHeight: PanelGeometry.height(height, contentHeight, topInset)

    clip: true

    Behavior on extent {
        enabled: root.dragOffset === 0
        NumberAnimation {
            duration: Motion.duration(200)
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.easeOutCubic
        }
    }
    Behavior on panelHeight {
        NumberAnimation {
            duration: Motion.duration(200)
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.easeOutCubic
        }
    }

    Item {
        id: panel
        objectName: "panelSlideBody"
        width: root.width
        height: root.panelHeight
        y: PanelGeometry.top(root.height, root.panelHeight, root.extent, root.dragOffset,
                             Motion.ease("easeOutCubic", root.hide))
        clip: true
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i) {
                children[i].width = Qt.binding(() => panel.width);
                children[i].height = Qt.binding(() => Math.max(panel.height, children[i].implicitHeight));
            }
        }
    }
}
