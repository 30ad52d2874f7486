import QtQuick
import Varnoq.Ui

// The round avatar of the owner or a cashier: the name's initial, or an
// icon, on a disc in the standard, muted or soft look.
Rectangle {
    id: root

    property string name
    property string icon
    property real size: 40
    property bool muted: false
    property bool soft: false

    readonly property string initial: Kit.monogramLetter(name, "?")
    readonly property real initialSize: 0.42 * size
    readonly property color foreground: muted ? Theme.colors.onSurfaceVariant
                                       : soft ? Theme.colors.onSurface : Theme.colors.onPrimaryContainer

    width: size
    height: size
    radius: size / 2
    color: muted ? Theme.colors.surfaceContainerHigh
           : soft ? Theme.colors.surfaceContainerHighest : Theme.colors.primaryContainer

    VarnoqIcon {
        visible: root.icon.length > 0
        anchors.centerIn: parent
        icon: root.icon.length > 0 ? root.icon : "user"
        size: 0.45 * root.size
        color: root.foreground
    }
    Text {
        objectName: "avatarInitial"
        visible: root.icon.length === 0
        anchors.centerIn: parent
        text: root.initial
        font: Theme.font(Theme.LabelLarge, { weight: 700, size: root.initialSize, scale: 1 })
        lineHeight: 1.0
        color: root.foreground
    }
}
