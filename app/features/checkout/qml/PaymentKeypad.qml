import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// Four rows of three keys; the last key deletes. A positioner, not a grid
// layout, holds the keys: a layout that holds a Repeater's items directly can
// still lay out a key that a change of the keys destroyed.
Grid {
    id: root

    property var keys: []
    property string backspaceLabel
    // The height of a key; the payment view lowers it so the whole keypad
    // fits without scrolling.
    property real keyHeight: 54
    signal key(string key)

    columns: 3
    rowSpacing: 8
    columnSpacing: 8
    // The width comes from the view, not from the keys that follow it.
    Layout.preferredWidth: 0

    Repeater {
        model: root.keys
        delegate: Rectangle {
            id: keyItem
            required property string modelData
            readonly property bool isBackspace: modelData === "⌫"
            objectName: "key_" + (isBackspace ? "backspace" : modelData)
            width: (root.width - (root.columns - 1) * root.columnSpacing) / root.columns
            height: root.keyHeight
            radius: 12
            color: tap.pressed ? Theme.colors.surfaceContainerHigh : Theme.colors.surfaceContainerLow
            scale: tap.pressed ? 0.95 : 1
            Behavior on scale { NumberAnimation { duration: Motion.duration(130) } }
            Accessible.role: Accessible.Button
            Accessible.name: isBackspace ? root.backspaceLabel : modelData
            Text {
                visible: !keyItem.isBackspace
                anchors.centerIn: parent
                text: keyItem.modelData
                font: Theme.font(Theme.TitleLarge, { weight: 600 })
                color: Theme.colors.onSurface
            }
            VarnoqIcon {
                visible: keyItem.isBackspace
                anchors.centerIn: parent
                icon: "backspace"
                size: 24
            }
            MouseArea {
                id: tap
                anchors.fill: parent
                onClicked: root.key(keyItem.modelData)
            }
        }
    }
}
