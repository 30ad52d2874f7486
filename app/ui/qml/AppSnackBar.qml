import QtQuick
import Varnoq.Ui

// A floating message at the bottom of the window (shown through
// Overlays.showAppSnackBar): inverseSurface (error: the error colour), radius
// 10, 420 wide on wide windows. Every bar leaves by itself: after 4 seconds,
// or 10 with an action (time to reach it); its close button, the action or a
// newer bar take it away sooner.
Item {
    id: bar

    property string message
    property bool error: false
    property string actionLabel
    property Item host
    property real shownAmount: 0
    property bool leaving: false
    signal actionTriggered()
    signal gone()

    readonly property var settings: Theme.components.snackBar
    readonly property int duration: actionLabel.length > 0 ? 10000 : 4000
    readonly property real hostWidth: host ? host.width : 0
    readonly property real hostHeight: host ? host.height : 0

    z: 1000000
    width: Theme.snackBarWidth(hostWidth)
    height: box.implicitHeight
    x: (hostWidth - width) / 2
    y: hostHeight - height - 16 + (1 - shownAmount) * 24
    opacity: shownAmount
    visible: shownAmount > 0

    function show() {
        leaving = false;
        appear.start();
        timer.restart();
    }
    function dismiss() {
        if (leaving)
            return;
        leaving = true;
        timer.stop();
        appear.stop();
        if (shownAmount <= 0) {
            gone();
            return;
        }
        disappear.start();
    }

    NumberAnimation {
        id: appear
        target: bar; property: "shownAmount"; to: 1; duration: Motion.duration(250)
        easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeOutCubic
    }
    NumberAnimation {
        id: disappear
        target: bar; property: "shownAmount"; to: 0; duration: Motion.duration(150)
        onFinished: bar.gone()
    }
    Timer {
        id: timer
        interval: bar.duration
        onTriggered: bar.dismiss()
    }

    Rectangle {
        id: box
        objectName: "snackBarBox"
        anchors.fill: parent
        radius: bar.settings.radius
        color: bar.error ? Theme.colors.error : bar.settings.background
        implicitHeight: Math.max(48, Math.max(text.implicitHeight, action.implicitHeight) + 28)
        clip: true

        Text {
            id: text
            objectName: "snackBarText"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: action.visible ? action.left : closeButton.left
            anchors.rightMargin: action.visible ? 8 : 4
            anchors.verticalCenter: parent.verticalCenter
            text: bar.message
            wrapMode: Text.Wrap
            font: bar.settings.contentFont
            color: bar.error ? Theme.colors.onError : bar.settings.contentColor
        }
        TextButton {
            id: action
            visible: bar.actionLabel.length > 0
            anchors.right: closeButton.left
            anchors.verticalCenter: parent.verticalCenter
            text: bar.actionLabel
            labelColor: bar.error ? Theme.colors.onError : Theme.colors.inversePrimary
            onClicked: {
                bar.actionTriggered();
                bar.dismiss();
            }
        }
        IconButton {
            id: closeButton
            objectName: "snackBarClose"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "x"
            iconSize: 18
            iconColor: bar.error ? Theme.colors.onError : bar.settings.contentColor
            tooltip: Kit.text.close
            onClicked: bar.dismiss()
        }
    }
}
