import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// A choice chip of the theme: a rounded outlined label that reads as chosen
// when `selected`, with optional icons before and after the text (drawn in
// the text colour when selected, muted otherwise). A tap emits `clicked`;
// the owner decides what is selected.
AbstractButton {
    id: root

    property bool selected: false
    property string leadingIcon
    property string trailingIcon
    property real iconSize: 15
    readonly property var settings: Theme.components.chip

    implicitHeight: 36
    implicitWidth: row.implicitWidth + 2 * 14
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checked: selected

    background: Rectangle {
        radius: 10
        color: root.selected ? root.settings.selectedColor
             : root.down ? Theme.alpha(Theme.colors.onSurface, 0.08)
             : root.hovered ? Theme.alpha(Theme.colors.onSurface, 0.04) : Theme.colors.surface
        border.width: 1
        border.color: root.selected ? Theme.alpha(Theme.colors.onSurface, 0.18) : root.settings.borderColor
        Behavior on color { ColorAnimation { duration: Motion.duration(150) } }
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            VarnoqIcon {
                visible: root.leadingIcon.length > 0
                anchors.verticalCenter: parent.verticalCenter
                icon: root.leadingIcon
                size: root.iconSize
                color: root.selected ? Theme.colors.onSurface : Theme.colors.onSurfaceVariant
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font: root.selected ? root.settings.selectedLabelFont : root.settings.labelFont
                color: root.selected ? root.settings.selectedLabelColor : root.settings.labelColor
                maximumLineCount: 1
            }
            VarnoqIcon {
                visible: root.trailingIcon.length > 0
                anchors.verticalCenter: parent.verticalCenter
                icon: root.trailingIcon
                size: root.iconSize
                color: root.selected ? Theme.colors.onSurface : Theme.colors.onSurfaceVariant
            }
        }
    }
}
