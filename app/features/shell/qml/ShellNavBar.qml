import QtQuick
import Varnoq.Ui

// The bottom bar of the narrow layout: one equal slot per item, the pill
// behind the selected glyph, and one label, the labelled item's, which fades
// and rises as the selection changes.
Item {
    id: bar
    property var items: []
    property int selectedIndex: 0
    property int labelled: 0
    // "rest", "fading" or "rising" (ShellNavBarState).
    property string phase: "rest"
    property real labelHeight: 15.6
    signal selected(int position)

    readonly property int count: items.length
    readonly property real barHeight: count > 0 ? shell.navBarHeight(labelHeight) : 0
    readonly property real slotWidth: shell.navSlotWidth(width, count)
    readonly property real drop: shell.navDropOffset(barHeight)
    readonly property int c: labelled >= count ? selectedIndex : labelled
    property real appear: 1

    implicitHeight: barHeight
    height: barHeight
    visible: count > 0

    onPhaseChanged: {
        if (phase === "fading") {
            rise.stop();
            fade.restart();
        } else if (phase === "rising") {
            fade.stop();
            rise.restart();
        } else {
            fade.stop();
            rise.stop();
            appear = 1;
        }
    }
    NumberAnimation {
        id: fade
        target: bar; property: "appear"; to: 0
        duration: Motion.duration(130)
        easing.type: Easing.OutCubic
    }
    NumberAnimation {
        id: rise
        target: bar; property: "appear"; from: 0; to: 1
        duration: Motion.duration(200)
        easing.type: Easing.OutCubic
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.surfaceContainerLowest
    }
    Rectangle {
        objectName: "navPill"
        width: 56
        height: 32
        radius: 16
        color: Theme.colors.primaryContainer
        x: shell.navPillLeft(bar.selectedIndex, bar.slotWidth)
        y: 8 + shell.navShift(bar.drop, bar.appear)
        Behavior on x {
            NumberAnimation {
                duration: Motion.duration(340)
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.22, 1.0, 0.36, 1.0, 1, 1]
            }
        }
    }
    Repeater {
        model: bar.items
        Item {
            objectName: "navSlot" + index
            x: index * bar.slotWidth
            width: bar.slotWidth
            height: bar.barHeight
            Accessible.role: Accessible.Button
            Accessible.name: modelData.label
            Accessible.selected: index === bar.selectedIndex

            ShellNavGlyph {
                x: (parent.width - 56) / 2
                y: 8 + (index === bar.c ? shell.navShift(bar.drop, bar.appear) : bar.drop * 32)
                icon: modelData.icon
                selected: index === bar.selectedIndex
                badge: modelData.badge
                badgeColor: modelData.badgeTone === "primary" ? Theme.colors.primary : Theme.colors.error
            }
            MouseArea {
                anchors.fill: parent
                onClicked: bar.selected(index)
            }
        }
    }
    Text {
        objectName: "navLabel"
        visible: bar.count > 0
        x: bar.c * bar.slotWidth
        y: 46 + (1 - bar.appear) * 0.5 * height
        width: bar.slotWidth
        height: bar.labelHeight
        text: bar.count > 0 && bar.c < bar.count ? bar.items[bar.c].label : ""
        font: Theme.font(Theme.LabelMedium, { weight: 600, size: 12 })
        color: Theme.colors.primary
        opacity: bar.appear
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.ignored: true
    }
}
