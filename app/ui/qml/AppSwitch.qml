import QtQuick
import Varnoq.Ui

// The kit's on/off switch in the theme's colours; `toggled` carries the new state
// (the owner decides whether `checked` follows).
Item {
    id: root

    property bool checked: false
    property bool enabled: true
    signal toggled(bool on)

    implicitWidth: 52
    implicitHeight: 32
    opacity: enabled ? 1 : 0.5
    Accessible.role: Accessible.CheckBox
    Accessible.checked: checked

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.checked ? Theme.colors.primary : Theme.colors.surfaceContainerHighest
        border.width: root.checked ? 0 : 2
        border.color: Theme.colors.outline
        Behavior on color { ColorAnimation { duration: Motion.enabled ? 150 : 0 } }
    }
    Rectangle {
        width: root.checked ? 24 : 16
        height: width
        radius: width / 2
        anchors.verticalCenter: parent.verticalCenter
        x: root.checked ? parent.width - width - 4 : 8
        color: root.checked ? Theme.colors.onPrimary : Theme.colors.outline
        Behavior on x { NumberAnimation { duration: Motion.enabled ? 150 : 0 } }
    }
    MouseArea {
        anchors.fill: parent
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggled(!root.checked)
    }
}
