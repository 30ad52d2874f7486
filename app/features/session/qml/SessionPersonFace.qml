import QtQuick
import Varnoq.Ui

// A person's face on the session page: the avatar with a check badge over
// its bottom-right corner while selected.
Item {
    id: root

    property string name
    property real size: 44
    property bool isOwner: false
    property bool muted: false
    property bool soft: false
    property bool selected: false

    width: size
    height: size

    OperatorAvatar {
        name: root.name
        icon: root.isOwner ? "storefront" : ""
        size: root.size
        muted: root.muted
        soft: root.soft
    }
    Rectangle {
        objectName: "faceCheck"
        width: 19
        height: 19
        radius: 9.5
        x: root.size - 17
        y: root.size - 17
        color: Theme.colors.primary
        border.width: 2
        border.color: Theme.colors.surface
        scale: root.selected ? 1 : 0
        Behavior on scale {
            NumberAnimation { duration: Motion.duration(130); easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeOutBack }
        }
        VarnoqIcon { anchors.centerIn: parent; icon: "check"; size: 11; color: Theme.colors.onPrimary }
    }
}
