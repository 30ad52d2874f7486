import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The grab area of a sliding panel (72 px): a handle, the caller's content and
// a caret. A tap asks for the opposite state (`expandRequested`); a vertical
// drag reports each movement (`dragged`) and the release velocity (`dragEnded`).
Item {
    id: root

    property bool expanded: false
    default property alias content: contentSlot.data
    signal expandRequested(bool expanded)
    signal dragged(real delta)
    signal dragEnded(real velocity)

    implicitHeight: PanelGeometry.peekHeight
    implicitWidth: 320

    Accessible.role: Accessible.Button
    Accessible.onPressAction: root.expandRequested(!root.expanded)

    Rectangle {
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: 36
        height: 4
        radius: 2
        color: Theme.colors.outlineVariant
    }

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 16
        anchors.leftMargin: 20
        anchors.rightMargin: 16
        spacing: 8
        Item {
            id: contentSlot
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        VarnoqIcon {
            icon: root.expanded ? "caret-down" : "caret-up"
            size: 20
            color: Theme.colors.onSurfaceVariant
            Layout.alignment: Qt.AlignVCenter
        }
    }

    TapHandler {
        onTapped: root.expandRequested(!root.expanded)
    }
    DragHandler {
        id: drag
        target: null
        xAxis.enabled: false
        property real last: 0
        onActiveChanged: {
            if (active) {
                last = 0;
            } else {
                const v = centroid.velocity.y;
                root.dragEnded(isFinite(v) ? v : 0);
            }
        }
        onTranslationChanged: {
            if (!active)
                return;
            const delta = translation.y - last;
            last = translation.y;
            if (delta !== 0)
                root.dragged(delta);
        }
    }
}
