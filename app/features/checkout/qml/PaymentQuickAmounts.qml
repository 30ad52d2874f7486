import QtQuick
import Varnoq.Ui

// One chip per quick cash amount, ascending; the exact amount reads "Uang pas".
Flow {
    id: root

    property var amounts: []
    signal pick(var amount)

    spacing: 8

    Repeater {
        model: root.amounts
        delegate: Rectangle {
        id: chip
        required property var modelData
        required property int index
        objectName: "quickAmount" + index
        implicitWidth: label.implicitWidth + 28
        implicitHeight: 36
        radius: 10
        color: modelData.selected ? Theme.colors.secondaryContainer : Theme.colors.surfaceContainerLowest
        border.width: 1
        border.color: modelData.selected ? Theme.colors.secondaryContainer : Theme.colors.outlineVariant
        Text {
            id: label
            anchors.centerIn: parent
            text: chip.modelData.label
            font: Theme.font(Theme.LabelLarge, { weight: 600 })
            color: chip.modelData.selected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurface
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.pick(chip.modelData.amount)
        }
        }
    }
}
