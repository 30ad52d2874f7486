import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// One line of a choice sheet, with a check mark when chosen.
Rectangle {
    id: root

    property string label
    property bool selected: false
    // Under the keyboard's cursor (a sheet moved over by Up and Down).
    property bool keyed: false
    signal tapped()

    Layout.fillWidth: true
    implicitHeight: 48
    color: selected ? Theme.alpha(Theme.colors.primary, 0.08) : "transparent"
    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        visible: root.keyed
        radius: 12
        color: "transparent"
        border.color: Theme.colors.primary
        border.width: 2
    }
    Text {
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.right: check.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        elide: Text.ElideRight
        font: Theme.bodyLarge
        color: Theme.colors.onSurface
    }
    VarnoqIcon { id: check; visible: root.selected; anchors.right: parent.right; anchors.rightMargin: 20; anchors.verticalCenter: parent.verticalCenter; icon: "check"; size: 20; color: Theme.colors.primary }
    MouseArea { anchors.fill: parent; onClicked: root.tapped() }
}
