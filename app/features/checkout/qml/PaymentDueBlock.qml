import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// What is due: "Total" with the discount button, the amount, the tax line
// and the discount row with its clear button.
ColumnLayout {
    id: root

    required property var controller

    spacing: 2

    RowLayout {
        Layout.fillWidth: true
        Text {
            Layout.fillWidth: true
            text: root.controller.text.total
            font: Theme.labelLarge
            color: Theme.colors.onSurfaceVariant
        }
        TextButton {
            objectName: "discountButton"
            text: "%  " + root.controller.text.discount
            focusPolicy: Qt.NoFocus
            onClicked: root.controller.editDiscount()
        }
    }
    Text {
        objectName: "dueTotal"
        Layout.fillWidth: true
        text: root.controller.totalText
        font: Theme.font(Theme.HeadlineMedium, { weight: 700 })
        color: Theme.colors.onSurface
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Text {
        visible: text.length > 0
        Layout.fillWidth: true
        text: root.controller.taxText
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        elide: Text.ElideRight
    }
    RowLayout {
        visible: root.controller.discount > 0
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 8
        VarnoqIcon { icon: "tag"; size: 16; color: Theme.colors.primary }
        Text {
            Layout.fillWidth: true
            text: root.controller.text.discount
            font: Theme.bodyMedium
            color: Theme.colors.primary
        }
        Text {
            objectName: "dueDiscount"
            text: root.controller.discountText
            font: Theme.font(Theme.BodyMedium, { weight: 600 })
            color: Theme.colors.primary
        }
        IconButton {
            objectName: "clearDiscount"
            iconName: "x"
            iconSize: 18
            tooltip: root.controller.text.clear
            onClicked: root.controller.clearDiscount()
        }
    }
}
