import QtQuick
import Varnoq.Ui

// The narrow layout's charge screen over the whole window: the payment
// view, then the success view; it closes itself when the sale returns to
// the cart. Back never closes it directly.
FocusScope {
    id: root

    required property QtObject page
    // The pay button's flight: the payment view's button is its "checkout-pay"
    // end; closing back to the cart from the payment flies it back.
    property Item hero: null
    signal closed()

    anchors.fill: parent
    z: 900
    focus: true
    opacity: 0
    property real rise: 0.06

    Component.onCompleted: { root.forceActiveFocus(); enter.start(); root.page.overlayOpened(); }
    Component.onDestruction: root.page.overlayClosed()

    ParallelAnimation {
        id: enter
        NumberAnimation { target: root; property: "opacity"; from: 0; to: 1; duration: Motion.duration(200); easing.type: Easing.OutCubic }
        NumberAnimation { target: root; property: "rise"; from: 0.06; to: 0; duration: Motion.duration(200); easing.type: Easing.OutCubic }
    }
    ParallelAnimation {
        id: leave
        NumberAnimation { target: root; property: "opacity"; to: 0; duration: Motion.duration(200); easing.type: Easing.InCubic }
        NumberAnimation { target: root; property: "rise"; to: 0.06; duration: Motion.duration(200); easing.type: Easing.InCubic }
        onFinished: root.closed()
    }
    property bool leaving: false
    // The last stage shown before the cart: only the payment flies back.
    property int lastStage: 1
    Connections {
        target: root.page
        function onChanged() {
            if (root.page.stage !== 0)
                root.lastStage = root.page.stage;
            if (root.page.stage === 0 && !root.leaving) {
                root.leaving = true;
                if (root.hero && root.lastStage === 1)
                    root.hero.fly(false);
                if (Motion.enabled) leave.start(); else root.closed();
            }
        }
    }
    Keys.onEscapePressed: event => { event.accepted = true; root.page.back(); }
    Keys.onBackPressed: event => { event.accepted = true; root.page.back(); }

    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: wheel => wheel.accepted = true }
    Rectangle {
        objectName: "chargeScreen"
        width: parent.width
        height: parent.height
        y: root.rise * parent.height
        color: Theme.colors.surfaceContainerLowest
        CartStageContent {
            anchors.fill: parent
            page: root.page
            chargeOnly: true
            hero: root.hero
            heroTag: "checkout-pay"
        }
    }
}
