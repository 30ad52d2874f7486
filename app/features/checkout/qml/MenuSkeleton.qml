import QtQuick
import Varnoq.Ui

// Eight pulsing placeholders while the products load: rows, or cards of the
// grid's columns (172 px high).
Item {
    id: root

    property bool list: true
    property real bottomInset: 20

    opacity: pulse.value
    QtObject {
        id: pulse
        property real value: 1
    }
    SequentialAnimation {
        running: Motion.enabled && root.visible
        loops: Animation.Infinite
        NumberAnimation { target: pulse; property: "value"; from: 1; to: 0.45; duration: 900; easing.type: Easing.InOutQuad }
        NumberAnimation { target: pulse; property: "value"; from: 0.45; to: 1; duration: 900; easing.type: Easing.InOutQuad }
    }

    Column {
        visible: root.list
        width: parent.width
        Repeater {
            model: 8
            Item {
                width: root.width
                height: 68
                Rectangle { x: 20; y: 14; width: 40; height: 40; radius: 10; color: Theme.colors.surfaceContainerHigh }
                Rectangle { x: 72; y: 18; width: 160; height: 12; radius: 6; color: Theme.colors.surfaceContainerHigh }
                Rectangle { x: 72; y: 36; width: 120; height: 10; radius: 5; color: Theme.colors.surfaceContainerHigh }
                Rectangle { x: root.width - 76; y: 24; width: 56; height: 12; radius: 6; color: Theme.colors.surfaceContainerHigh }
            }
        }
    }
    Grid {
        id: grid
        visible: !root.list
        x: 20
        width: parent.width - 30
        readonly property int cols: Math.max(1, Math.ceil(width / 210))
        columns: cols
        spacing: 10
        Repeater {
            model: 8
            Rectangle {
                width: (root.width - 30) / grid.cols - 10
                height: 172
                radius: 16
                color: Theme.colors.surface
                border.width: 1
                border.color: Theme.colors.outlineVariant
                Rectangle { x: 10; y: 10; width: parent.width - 20; height: parent.height - 58; radius: 10; color: Theme.colors.surfaceContainerHigh }
                Rectangle { x: 10; y: parent.height - 38; width: 92; height: 12; radius: 6; color: Theme.colors.surfaceContainerHigh }
                Rectangle { x: 10; y: parent.height - 20; width: 56; height: 10; radius: 5; color: Theme.colors.surfaceContainerHigh }
            }
        }
    }
}
