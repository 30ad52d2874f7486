import QtQuick
import Varnoq.Ui

// The root when start-up failed: the default theme and the boot-failure
// screen only.
Rectangle {
    objectName: "bootFailureRoot"
    color: Theme.pageBackground
    BootFailureScreen {
        anchors.fill: parent
        controller: boot
        strings: bootStrings
    }
}
