import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The cash received and the change (or what is still missing).
RowLayout {
    id: root

    required property var controller
    readonly property bool empty: controller.paidValue === 0

    spacing: 12

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        Text {
            text: root.controller.text.tendered
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
        }
        Text {
            objectName: "tenderedAmount"
            Layout.fillWidth: true
            text: root.controller.tenderedText
            font: Theme.font(Theme.TitleLarge, { weight: 600 })
            color: root.empty ? Theme.colors.onSurfaceVariant : Theme.colors.onSurface
            elide: Text.ElideRight
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        Text {
            Layout.alignment: Qt.AlignRight
            text: root.controller.changeLabel
            font: Theme.bodySmall
            color: root.controller.changeShort ? Theme.colors.error : Theme.colors.onSurfaceVariant
            Behavior on color { ColorAnimation { duration: Motion.duration(200) } }
        }
        Text {
            id: change
            objectName: "changeAmount"
            Layout.alignment: Qt.AlignRight
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: root.controller.changeText
            font: Theme.font(Theme.TitleLarge, { weight: 600 })
            color: root.empty ? Theme.colors.onSurfaceVariant
                 : root.controller.changeShort ? Theme.colors.error : Theme.colors.onSurface
            elide: Text.ElideRight
            onTextChanged: { if (Motion.enabled) reveal.restart() }
            NumberAnimation on opacity { id: reveal; from: 0; to: 1; duration: Motion.duration(130); running: false }
        }
    }
}
