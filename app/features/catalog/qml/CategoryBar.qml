import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The chip row over the category pages: "Semua", the active categories and,
// while needed, "Lainnya". Chosen chips go to `pager`; the selected chip is
// kept in view. Arrow buttons lie over the row's ends while it can scroll,
// each in a lane of its own where the chips are cut off, so that an arrow
// never covers the chip beside it; a vertical wheel turn scrolls the row
// sideways. Takes no space without an active category.
Item {
    id: root

    required property QtObject barState   // CategoryBarState
    required property QtObject pager      // CategoryPager

    readonly property var chips: barState.chips
    property bool canScrollLeft: false
    property bool canScrollRight: false
    // The width at an end that its arrow takes while shown: the arrow and
    // 4 px either side of it.
    readonly property real arrowLane: 40
    // The row glides to a chip or by a step.
    readonly property bool gliding: glide.running

    visible: barState.shown
    implicitHeight: barState.shown ? 48 : 0

    function syncArrows() {
        const a = barState.arrows(row.contentX, Math.max(0, row.contentWidth - row.width));
        if (a[0] !== canScrollLeft)
            canScrollLeft = a[0];
        if (a[1] !== canScrollRight)
            canScrollRight = a[1];
    }
    function scrollTo(target) {
        glide.stop();
        glide.to = target;
        glide.duration = Motion.duration(200);
        if (glide.duration === 0)
            row.contentX = target;
        else
            glide.start();
    }
    function step(direction) {
        scrollTo(barState.stepTarget(row.contentX, direction, row.width, Math.max(0, row.contentWidth - row.width)));
    }
    // Keeps the selected chip in the middle of the visible part.
    function reveal() {
        chipRow.forceLayout();
        const index = chips.findIndex(c => c.selected);
        const chip = index >= 0 ? repeater.itemAt(index) : null;
        if (!chip)
            return;
        const max = Math.max(0, row.contentWidth - row.width);
        scrollTo(Math.max(0, Math.min(max, chipRow.x + chip.x + chip.width / 2 - row.width / 2)));
    }
    onChipsChanged: Qt.callLater(() => { if (root) { reveal(); syncArrows(); } })

    // The chips show between the arrows' lanes. The row itself keeps the
    // bar's whole width (its offsets do not move when an arrow comes or
    // goes); only what it draws is cut.
    Item {
        id: viewport
        objectName: "categoryViewport"
        anchors.fill: parent
        anchors.leftMargin: root.canScrollLeft ? root.arrowLane : 0
        anchors.rightMargin: root.canScrollRight ? root.arrowLane : 0
        clip: true

        Flickable {
            id: row
            objectName: "categoryChips"
            x: -viewport.x
            width: root.width
            height: viewport.height
            contentWidth: chipRow.width + 40
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            onContentXChanged: { clampOffset(); root.syncArrows() }
            onContentWidthChanged: { clampOffset(); root.syncArrows() }
            onWidthChanged: { clampOffset(); root.syncArrows() }
            // A row revealed before it was laid out, or grown wider since, keeps
            // no offset beyond its end.
            function clampOffset() {
                const max = Math.max(0, contentWidth - width);
                if (contentX > max + 0.5 && !dragging) {
                    glide.stop();
                    contentX = max;
                }
            }

            NumberAnimation {
                id: glide
                target: row
                property: "contentX"
                easing.type: Easing.OutCubic
            }

            Row {
                id: chipRow
                x: 20
                height: parent.height
                spacing: 8
                Repeater {
                    id: repeater
                    model: root.chips
                    delegate: AbstractButton {
                        id: chip
                        required property var modelData
                        required property int index
                        objectName: "categoryChip_" + modelData.label
                        anchors.verticalCenter: parent.verticalCenter
                        implicitHeight: 36
                        implicitWidth: label.implicitWidth + 32
                        hoverEnabled: true
                        checked: modelData.selected
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: modelData.label
                        onClicked: root.pager.selectPage(modelData.pageId)

                        background: Rectangle {
                            radius: 10
                            color: chip.checked ? Theme.colors.secondaryContainer
                                 : chip.hovered ? Theme.alpha(Theme.colors.onSurface, 0.06) : Theme.colors.surface
                            border.width: chip.checked ? 0 : 1
                            border.color: Theme.colors.outlineVariant
                        }
                        contentItem: Text {
                            id: label
                            text: chip.modelData.label
                            font: Theme.font(Theme.LabelLarge, { weight: chip.checked ? 600 : 500 })
                            color: chip.checked ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }

            // A vertical wheel turn scrolls the row sideways by as many pixels.
            WheelHandler {
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                target: null
                onWheel: event => {
                    const dx = event.pixelDelta.x !== 0 ? -event.pixelDelta.x : -event.angleDelta.x / 2;
                    const dy = event.pixelDelta.y !== 0 ? -event.pixelDelta.y : -event.angleDelta.y / 2;
                    const max = Math.max(0, row.contentWidth - row.width);
                    const target = root.barState.wheelTarget(row.contentX, dx, dy, max);
                    if (target !== row.contentX) {
                        glide.stop();
                        row.contentX = target;
                    }
                }
            }
        }
    }

    IconButton {
        objectName: "categoryLeft"
        visible: root.canScrollLeft
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 32
        implicitHeight: 32
        iconName: "arrow-left"
        iconSize: 18
        tooltip: root.barState.text.scrollLeft
        background: Rectangle { radius: width / 2; color: Theme.colors.secondaryContainer }
        onClicked: root.step(-1)
    }
    IconButton {
        objectName: "categoryRight"
        visible: root.canScrollRight
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 32
        implicitHeight: 32
        iconName: "arrow-right"
        iconSize: 18
        tooltip: root.barState.text.scrollRight
        background: Rectangle { radius: width / 2; color: Theme.colors.secondaryContainer }
        onClicked: root.step(1)
    }
}
