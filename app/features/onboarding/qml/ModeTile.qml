import QtQuick
import Varnoq.Ui

// One business mode: icon, selection mark, title and text; selected tiles
// take a faint brand fill and a brand border (200 ms).
Rectangle {
    id: root

    property string icon
    property string title
    property string text
    property bool selected
    property bool active: true
    signal tapped()

    implicitHeight: body.implicitHeight + 32
    radius: 18
    color: selected ? Theme.alpha(Theme.colors.primary, 0.08) : Theme.colors.surface
    border.width: selected ? 1.6 : 1
    border.color: selected ? Theme.colors.primary : Theme.colors.outlineVariant
    Behavior on color { ColorAnimation { duration: Motion.duration(200) } }
    Behavior on border.color { ColorAnimation { duration: Motion.duration(200) } }

    Accessible.role: Accessible.RadioButton
    Accessible.name: title
    Accessible.checked: selected

    Column {
        id: body
        x: 16
        y: 16
        width: root.width - 32
        spacing: 6
        Item {
            width: parent.width
            height: 26
            VarnoqIcon {
                icon: root.icon
                size: 26
                color: Theme.colors.primary
            }
            VarnoqIcon {
                anchors.right: parent.right
                icon: root.selected ? "check-circle" : "circle"
                size: 22
                color: root.selected ? Theme.colors.primary : Theme.colors.outline
            }
        }
        Text {
            width: parent.width
            text: root.title
            font: Theme.font(Theme.TitleSmall, { weight: 600 })
            color: Theme.colors.onSurface
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            text: root.text
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }
    TapHandler {
        enabled: root.active
        onTapped: root.tapped()
    }
}
