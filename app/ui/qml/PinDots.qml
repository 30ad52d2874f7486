import QtQuick
import Varnoq.Ui

// The four slots of the PIN pad: filled ones show a dot, the next one to fill
// has a primary border, and all four turn to the error colour with an error.
Row {
    id: root

    property string value
    property bool hasError: false
    property bool active: true

    spacing: 12

    Repeater {
        model: 4
        delegate: Rectangle {
            id: slot
            required property int index
            readonly property bool filled: index < root.value.length
            readonly property bool current: root.active && index === root.value.length
            objectName: "pinSlot" + index
            width: 54
            height: 56
            radius: 16
            color: Theme.colors.surfaceContainerLowest
            border.width: current ? 1.4 : 1.0
            border.color: root.hasError ? Theme.colors.error : current ? Theme.colors.primary : Theme.hairline
            Behavior on border.color { ColorAnimation { duration: 130 } }
            Behavior on border.width { NumberAnimation { duration: 130 } }

            Rectangle {
                anchors.centerIn: parent
                width: 12
                height: 12
                radius: 6
                color: root.hasError ? Theme.colors.error : Theme.colors.onSurface
                scale: slot.filled ? 1 : 0
                Behavior on scale { NumberAnimation { duration: 130 } }
                Behavior on color { ColorAnimation { duration: 130 } }
            }
        }
    }
}
