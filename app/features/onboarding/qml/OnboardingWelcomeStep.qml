import QtQuick
import Varnoq.Ui

// The welcome step: from 560 wide the copy beside the illustration (212);
// narrower the illustration (152) centred above the centred copy.
Item {
    id: root

    property var t

    readonly property bool wide: width >= 560

    implicitHeight: wide ? Math.max(copyWide.implicitHeight, 212) : 152 + 20 + copyNarrow.implicitHeight

    WelcomeCopy {
        id: copyWide
        visible: root.wide
        t: root.t
        width: root.width - 212 - 28
        anchors.verticalCenter: parent.verticalCenter
    }
    OnboardingIllustration {
        visible: root.wide
        size: 212
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
    }

    OnboardingIllustration {
        id: artNarrow
        visible: !root.wide
        size: 152
        anchors.horizontalCenter: parent.horizontalCenter
    }
    WelcomeCopy {
        id: copyNarrow
        visible: !root.wide
        t: root.t
        centred: true
        width: root.width
        y: 152 + 20
    }
}
