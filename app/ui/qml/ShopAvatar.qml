import QtQuick
import Varnoq.Ui

// The shop's avatar: its logo when `logo` holds image bytes, else a letter
// tile of the name, else (blank name with a fallback icon) the icon at half
// size. While a changed logo decodes the previous one stays on screen.
Item {
    id: root

    property string name
    property real size: 44
    property color background: Theme.colors.primaryContainer
    property color foreground: Theme.colors.onPrimaryContainer
    property string fallbackIcon
    property var logo

    readonly property bool hasLogo: logoView.ready && root.logo !== undefined && root.logo !== null
                                    && root.logo.byteLength !== 0
    readonly property bool showIcon: !hasLogo && fallbackIcon.length > 0 && name.trim().length === 0

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        visible: root.hasLogo || root.showIcon
        radius: 0.3 * root.size
        color: root.background
        antialiasing: true
    }
    ImageBytesView {
        id: logoView
        anchors.fill: parent
        visible: root.hasLogo
        bytes: root.logo ? root.logo : new ArrayBuffer(0)
        radius: 0.3 * root.size
    }
    VarnoqIcon {
        visible: root.showIcon
        anchors.centerIn: parent
        icon: root.fallbackIcon
        size: 0.5 * root.size
        color: root.foreground
    }
    Monogram {
        visible: !root.hasLogo && !root.showIcon
        text: root.name
        size: root.size
        background: root.background
        foreground: root.foreground
    }
}
