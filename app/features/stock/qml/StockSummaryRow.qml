import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// A one-line summary that opens its sheet: an optional icon, the text
// (muted while it stands for nothing entered) and a caret.
AbstractButton {
    id: root

    property string iconName
    property bool muted: false
    property string accessibleName

    implicitHeight: 40
    Accessible.name: accessibleName
    Accessible.role: Accessible.Button

    background: Rectangle {
        radius: 10
        color: root.down ? Theme.alpha(Theme.colors.onSurface, 0.06) : "transparent"
    }
    contentItem: RowLayout {
        spacing: 8
        VarnoqIcon {
            visible: root.iconName.length > 0
            icon: root.iconName
            size: 18
            color: Theme.colors.onSurfaceVariant
        }
        Text {
            Layout.fillWidth: true
            text: root.text
            font: Theme.bodyMedium
            color: root.muted ? Theme.colors.onSurfaceVariant : Theme.colors.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        VarnoqIcon {
            icon: "caret-right"
            size: 18
            color: Theme.colors.onSurfaceVariant
        }
    }
}
