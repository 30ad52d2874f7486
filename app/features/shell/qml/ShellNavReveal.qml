import QtQuick
import Varnoq.Ui

// Takes the chip and the bar away while the cart panel is open: hiding is
// immediate, showing grows them back from the top in 200 ms.
Item {
    id: root
    property bool revealed: true
    default property alias content: body.data
    property real reveal: revealed ? 1 : 0

    clip: true
    height: body.childrenRect.height * reveal
    implicitHeight: height

    onRevealedChanged: {
        if (revealed && Motion.enabled) {
            grow.restart();
        } else {
            grow.stop();
            reveal = revealed ? 1 : 0;
        }
    }
    NumberAnimation {
        id: grow
        target: root; property: "reveal"; from: 0; to: 1
        duration: 200
        easing.type: Easing.OutCubic
    }
    Item {
        id: body
        width: root.width
        height: childrenRect.height
    }
}
