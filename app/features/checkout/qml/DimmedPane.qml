import QtQuick
import Varnoq.Ui

// The product area during payment: a light scrim over it whose tap returns
// to the cart; while not dimmed every pointer passes through.
Item {
    id: root

    property bool dimmed: false
    signal tapped()
    default property alias content: body.data

    Item {
        id: body
        anchors.fill: parent
        Accessible.ignored: root.dimmed
    }
    Rectangle {
        objectName: "dimScrim"
        anchors.fill: parent
        color: Theme.colors.scrim
        opacity: root.dimmed ? 0.12 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: Motion.duration(200); easing.type: Easing.OutQuad } }
        MouseArea {
            anchors.fill: parent
            enabled: root.dimmed
            onClicked: root.tapped()
        }
    }
}
