import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Varnoq.Ui

// A side pane that slides in from the right on wide windows (opened through
// Overlays.showSidePane). Its width, its motion and the colours of its frame
// are taken when it opens and kept while it is open; its content follows the
// live theme. `done(result)` closes it with a result.
Popup {
    id: pane

    property Component content
    property var contentProperties: ({})
    property var result
    property var contentItemObject: null
    property real slide: 0
    signal finished(var result)

    // Captured at opening.
    property real paneWidth: 0
    property bool motion: true
    property color frameBorder
    property color frameSurface

    readonly property real hostWidth: parent ? parent.width : 0
    readonly property real hostHeight: parent ? parent.height : 0
    readonly property real keyboard: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    property real keyboardInset: keyboard
    Behavior on keyboardInset {
        NumberAnimation {
            duration: pane.motion ? 200 : 0
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.easeOut
        }
    }

    modal: true
    // Keys reach the surface, not the button that opened it (Overlays.takeFocus).
    focus: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    width: paneWidth
    height: hostHeight
    y: 0
    x: hostWidth - paneWidth * slide

    function done(value) {
        result = value;
        close();
    }

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.18) }

    enter: Transition {
        NumberAnimation {
            property: "slide"; from: 0; to: 1; duration: pane.motion ? 340 : 0
            easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeOutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "slide"; to: 0; duration: pane.motion ? 340 : 0
            easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeInOutCubic
        }
    }
    onClosed: finished(result)

    background: Item {
        BoxShadowView {
            anchors.fill: parent
            anchors.margins: -extent
            color: Qt.rgba(0, 0, 0, 0.08)
            offsetX: -8
            blurRadius: 28
        }
        Rectangle {
            anchors.fill: parent
            color: pane.frameSurface
        }
        Rectangle {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 1
            color: pane.frameBorder
        }
    }

    contentItem: Item {
        Item {
            id: body
            objectName: "sidePaneBody"
            anchors.fill: parent
            anchors.leftMargin: 1
            anchors.bottomMargin: pane.keyboardInset
        }
    }

    // Width, motion and frame colours are taken once, as the pane opens.
    onAboutToShow: {
        paneWidth = Theme.sidePaneWidth(hostWidth);
        motion = Motion.enabled;
        frameBorder = Theme.hairline;
        frameSurface = Theme.colors.surface;
        Qt.callLater(() => Overlays.takeFocus(pane, pane.contentItemObject, false));
    }

    Component.onCompleted: {
        if (!content)
            return;
        const item = content.createObject(body, contentProperties);
        if (!item) {
            console.warn("SidePane: the content could not be created");
            return;
        }
        item.width = Qt.binding(() => body.width);
        item.height = Qt.binding(() => body.height);
        if ("sheet" in item)
            item.sheet = pane;
        contentItemObject = item;
    }
}
