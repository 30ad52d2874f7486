import QtQuick
import Varnoq.Ui

// The slowly moving background of the full-page screens: soft glows and
// translucent circles in tints of the brand colour over the page colour, and
// a fine static grain over everything. It follows the wall clock on a cycle
// of about 32 seconds and stands still while motion is off.
Item {
    id: root

    BackdropWashes {
        objectName: "backdropWashes"
        anchors.fill: parent
        brandColor: Theme.brandColor
        backgroundColor: Theme.pageBackground
        running: Motion.enabled && root.visible
    }
    BackdropGrain {
        anchors.fill: parent
        enabled: false
    }
}
