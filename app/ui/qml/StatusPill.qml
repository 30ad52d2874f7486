import QtQuick
import Varnoq.Ui

// A small state pill: label and optional icon on a coloured stadium.
Rectangle {
    id: root

    property string label
    property color background: Theme.colors.surfaceContainerHigh
    property color foreground: Theme.colors.onSurface
    property string icon

    radius: height / 2
    color: background
    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 6

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            font: Theme.font(Theme.LabelSmall, { weight: 600 })
            color: root.foreground
        }
        VarnoqIcon {
            visible: root.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            icon: root.icon
            size: 13
            color: root.foreground
        }
    }
}
