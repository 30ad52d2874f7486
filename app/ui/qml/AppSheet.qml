import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Varnoq.Ui

// A modal bottom sheet (opened through Overlays.showAppSheet): at most 620
// wide and 92 % of the window high, top corners of 20, a drag handle, kept
// above the on-screen keyboard; dismissed by the barrier, Escape or a pull
// down. `done(result)` closes it with a result.
Popup {
    id: sheet

    property Component content
    property var contentProperties: ({})
    property var result
    property var contentItemObject: null
    // 1 fully open, 0 closed; followed by the finger while pulled.
    property real openness: 0
    property bool closing: false
    property bool dragging: false
    signal finished(var result)

    readonly property var settings: Theme.components.bottomSheet
    readonly property real hostWidth: parent ? parent.width : 0
    readonly property real hostHeight: parent ? parent.height : 0
    readonly property real keyboard: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    property real keyboardInset: keyboard
    Behavior on keyboardInset {
        NumberAnimation { duration: 130; easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeOut }
    }

    readonly property real maxHeight: Theme.sheetMaxHeight(hostHeight)
    readonly property real sheetHeight: Math.min(maxHeight, body.implicitHeight + handle.height)
    // A content that declares `animatesSheetSize: true` is followed in
    // height over 130 ms (ease-out-cubic), the bottom edge staying put, so
    // the sheet grows and shrinks with it.
    readonly property bool sizeAnimated: !!contentItemObject && contentItemObject.animatesSheetSize === true

    modal: true
    // Keys reach the surface, not the button that opened it (Overlays.takeFocus).
    focus: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    width: Math.min(hostWidth, Theme.sheetMaxWidth())
    height: sheetHeight
    Behavior on height {
        enabled: sheet.sizeAnimated && !sheet.dragging
        NumberAnimation {
            duration: Motion.duration(130)
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.easeOutCubic
        }
    }
    x: (hostWidth - width) / 2
    y: hostHeight - keyboardInset - height * openness

    function done(value) {
        result = value;
        close();
    }
    // A pull moved the finger by `delta` pixels (positive downward).
    function pullBy(delta) {
        if (closing || height <= 0)
            return;
        if (!dragging) {
            dragging = true;
            settle.stop();
        }
        openness = Math.max(0, Math.min(1, openness - delta / height));
    }
    // The pull ended with a release velocity (px/s, positive downward).
    function release(velocity) {
        if (!dragging || height <= 0)
            return;
        dragging = false;
        const r = PanelGeometry.release(openness, height, velocity);
        if (r.closing) {
            close();
        } else {
            settle.to = 1;
            settle.duration = Math.round(250 * (1 - openness));
            settle.start();
        }
    }

    T.Overlay.modal: Rectangle { color: sheet.settings.barrier }

    enter: Transition {
        NumberAnimation {
            property: "openness"; from: 0; to: 1; duration: 250
            easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeOutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "openness"; to: 0; duration: Math.round(200 * sheet.openness)
            easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeOutCubic
        }
    }
    NumberAnimation { id: settle; target: sheet; property: "openness" }

    onAboutToHide: closing = true
    onAboutToShow: Qt.callLater(() => Overlays.takeFocus(sheet, sheet.contentItemObject))
    onClosed: finished(result)

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -radius
            radius: sheet.settings.topRadius
            color: sheet.settings.background
        }
    }

    contentItem: Item {
        Item {
            id: handle
            objectName: "sheetHandle"
            width: parent.width
            height: 28
            Rectangle {
                anchors.centerIn: parent
                width: 32
                height: 4
                radius: 2
                color: sheet.settings.dragHandleColor
            }
            DragHandler {
                target: null
                xAxis.enabled: false
                property real last: 0
                onActiveChanged: {
                    if (active) {
                        last = 0;
                    } else {
                        const v = centroid.velocity.y;
                        sheet.release(isFinite(v) ? v : 0);
                    }
                }
                onTranslationChanged: {
                    if (!active)
                        return;
                    sheet.pullBy(translation.y - last);
                    last = translation.y;
                }
            }
        }
        SheetPull {
            id: body
            objectName: "sheetBody"
            anchors.top: handle.bottom
            width: parent.width
            height: parent.height - handle.height
            sheet: sheet
            flickable: sheet.contentItemObject && sheet.contentItemObject.flickable !== undefined
                       ? sheet.contentItemObject.flickable : null
            implicitHeight: sheet.contentItemObject ? sheet.contentItemObject.implicitHeight : 0
        }
    }

    Component.onCompleted: {
        if (!content)
            return;
        const item = content.createObject(body, contentProperties);
        if (!item) {
            console.warn("AppSheet: the content could not be created");
            return;
        }
        item.width = Qt.binding(() => body.width);
        // Content taller than the sheet's limit gets the sheet's height, so a
        // pane's scrolling body shrinks and its footer stays in view.
        item.height = Qt.binding(() => body.height);
        if ("sheet" in item)
            item.sheet = sheet;
        contentItemObject = item;
    }
}
