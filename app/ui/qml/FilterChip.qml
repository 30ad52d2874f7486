import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// A filter chip of the theme: a rounded outlined label that switches on and
// off; a check mark stands before the text while it is on. A tap emits
// `toggled(on)` with the new state; the owner keeps `selected`.
AbstractButton {
    id: root

    property bool selected: false
    readonly property var settings: Theme.components.chip
    signal toggled(bool on)

    implicitHeight: 32
    implicitWidth: row.implicitWidth + 2 * 12
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checked: selected
    onClicked: toggled(!selected)

    background: Rectangle {
        radius: 10
        color: root.selected ? root.settings.selectedColor
             : root.down ? Theme.alpha(Theme.colors.onSurface, 0.08)
             : root.hovered ? Theme.alpha(Theme.colors.onSurface, 0.04) : "transparent"
        border.width: 1
        border.color: root.selected ? Theme.alpha(Theme.colors.onSurface, 0.18) : root.settings.borderColor
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 4
            VarnoqIcon {
                visible: root.selected
                anchors.verticalCenter: parent.verticalCenter
                icon: "check"
                size: 15
                color: Theme.colors.onSurface
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font: root.selected ? root.settings.selectedLabelFont : root.settings.labelFont
                color: root.selected ? root.settings.selectedLabelColor : root.settings.labelColor
                maximumLineCount: 1
            }
        }
    }
}
