import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The category input: a bordered box with the chosen category; a tap opens
// the picker (a menu of "Tanpa kategori", the current archived one and every
// active category).
Rectangle {
    id: root

    property string label
    property string value
    property var options: []
    signal picked(string categoryId)

    objectName: "categoryField"
    Layout.fillWidth: true
    implicitHeight: 60
    radius: 20
    color: Theme.colors.surfaceContainerLowest
    border.color: Theme.hairline

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: caret.left
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        spacing: 0
        Text { text: root.label; font: Theme.labelSmall; color: Theme.colors.onSurfaceVariant }
        Text { text: root.value; font: Theme.bodyLarge; color: Theme.colors.onSurface; elide: Text.ElideRight; Layout.fillWidth: true }
    }
    VarnoqIcon { id: caret; anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter; icon: "caret-down"; size: 18 }
    MouseArea { anchors.fill: parent; onClicked: menu.open() }
    Menu {
        id: menu
        y: root.height
        width: root.width
        Repeater {
            model: root.options
            MenuItem {
                required property var modelData
                text: (modelData.selected ? "✓  " : "    ") + modelData.label
                onTriggered: root.picked(modelData.id)
            }
        }
    }
}
