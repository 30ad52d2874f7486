import QtQuick
import Varnoq.Ui

// The navigation rail of the wide layout: one row per item, every row
// labelled, the pill behind the selected glyph and a hover box that fades
// where the pointer was.
Item {
    id: rail
    property var items: []
    property int selectedIndex: 0
    property real labelHeight: 15.6
    signal selected(int position)

    property int hovered: -1
    property int lastHovered: 0

    readonly property int count: items.length
    readonly property real pitch: shell.railPitch(labelHeight)
    readonly property real rowHeight: shell.railRowHeight(labelHeight)

    height: shell.railHeight(count, labelHeight)
    clip: true

    function hoverEnter(i) {
        if (hovered !== i) {
            hovered = i;
            lastHovered = i;
        }
    }
    function hoverExit(i) {
        if (hovered === i)
            hovered = -1;
    }

    Rectangle {
        objectName: "railHover"
        x: 20
        y: shell.railPillTop(rail.lastHovered, rail.labelHeight)
        width: 56
        height: 32
        radius: 16
        color: Theme.alpha(Theme.colors.surfaceContainerHigh, 0.6)
        opacity: rail.hovered >= 0 ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Motion.duration(130); easing.type: Easing.OutCubic } }
    }
    Rectangle {
        objectName: "railPill"
        visible: rail.count > 0
        x: 20
        y: shell.railPillTop(rail.selectedIndex, rail.labelHeight)
        width: 56
        height: 32
        radius: 16
        color: Theme.colors.primaryContainer
        Behavior on y {
            NumberAnimation {
                duration: Motion.duration(340)
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.22, 1.0, 0.36, 1.0, 1, 1]
            }
        }
    }
    Repeater {
        model: rail.items
        PressScale {
            objectName: "railRow" + index
            x: 8
            y: index * rail.pitch
            width: rail.width - 16
            height: rail.rowHeight
            Accessible.role: Accessible.Button
            Accessible.name: modelData.label
            Accessible.selected: index === rail.selectedIndex

            Column {
                y: 6
                width: parent.width
                spacing: 6
                ShellNavGlyph {
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon: modelData.icon
                    selected: index === rail.selectedIndex
                    badge: modelData.badge
                    badgeColor: modelData.badgeTone === "primary" ? Theme.colors.primary : Theme.colors.error
                }
                Text {
                    width: parent.width
                    height: rail.labelHeight
                    text: modelData.label
                    readonly property bool isSelected: index === rail.selectedIndex
                    font: Theme.font(Theme.LabelMedium, { weight: 600, size: isSelected ? 12 : 11 })
                    color: isSelected ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                    Behavior on color { ColorAnimation { duration: Motion.duration(130); easing.type: Easing.OutCubic } }
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
            }
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onEntered: rail.hoverEnter(index)
                onExited: rail.hoverExit(index)
                onClicked: rail.selected(index)
            }
        }
    }
}
