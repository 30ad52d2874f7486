import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The frame of every onboarding step: the ambient backdrop, the header,
// and a floating card holding the scrolling step area above the action bar.
// Wide from 980: at most 760 wide and 280..780 high; narrower: at most 680
// wide with a small margin. The frame rises in once when first shown.
Item {
    id: root

    property var page
    property var t
    property string step
    property Component stepView

    readonly property bool wide: width >= 980
    readonly property bool welcome: step === "welcome"

    function scrollToTop() { scroll.contentY = 0; }

    AmbientBackdrop { anchors.fill: parent }

    Item {
        id: content
        objectName: "onboardingFrame"
        width: root.wide ? Math.min(760, root.width - 64) : Math.min(680, root.width - 24)
        height: root.wide ? Math.max(280, Math.min(780, root.height - 64)) : root.height - 24
        anchors.centerIn: parent

        // Entrance: once, 620 ms, from 2 % below; at once with motion off.
        property real rise: 1
        opacity: rise
        transform: Translate { y: (1 - content.rise) * content.height * 0.02 }
        NumberAnimation {
            id: entrance
            target: content
            property: "rise"
            from: 0
            to: 1
            duration: 620
            easing.type: Easing.OutCubic
        }
        Component.onCompleted: {
            if (Motion.enabled)
                entrance.start();
        }

        OnboardingHeader {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            page: root.page
            t: root.t
            welcome: root.welcome
        }

        FloatingCard {
            id: card
            shadowed: true
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: header.bottom
            anchors.topMargin: 14
            anchors.bottom: parent.bottom

            Item {
                width: card.width - 2 * card.gap
                height: card.height - 2 * card.gap

                Flickable {
                    id: scroll
                    objectName: "onboardingScroll"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: actionBar.top
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    contentWidth: width
                    contentHeight: Math.max(height, body.height + 2 * body.pad)
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                    MotionReveal {
                        id: body
                        readonly property real pad: root.wide ? 36 : 20
                        revealKey: root.step
                        width: Math.min(640, scroll.width - 2 * pad)
                        height: stepLoader.item ? stepLoader.item.implicitHeight : 0
                        x: (scroll.width - width) / 2
                        y: root.welcome ? Math.max(pad, (scroll.height - height) / 2) : pad
                        Loader {
                            id: stepLoader
                            width: body.width
                            sourceComponent: root.stepView
                        }
                    }
                }

                Item {
                    id: actionBar
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: footer.implicitHeight + 2 * (root.wide ? 22 : 16)
                    Rectangle {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        height: 1
                        color: Theme.hairline
                    }
                    OnboardingFooter {
                        id: footer
                        width: Math.min(640, actionBar.width - 2 * (root.wide ? 36 : 20))
                        anchors.centerIn: parent
                        page: root.page
                        t: root.t
                        step: root.step
                    }
                }
            }
        }
    }
}
