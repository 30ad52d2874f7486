import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The low-stock threshold: a number of up to three digits.
PaneScaffold {
    id: root

    property var controller
    readonly property var t: controller.text

    title: t.setLowStock
    onCloseClicked: root.sheet.done(undefined)

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result) }
    }
    Component.onCompleted: Qt.callLater(() => field.forceActiveFocus())

    Text {
        Layout.fillWidth: true
        text: root.t.lowStockBody
        font: Theme.bodyMedium
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    AppTextField {
        id: field
        objectName: "lowStockField"
        Layout.fillWidth: true
        label: root.t.setLowStock
        text: root.controller.input
        maximumLength: 3
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,3}/ }
        onTextEdited: root.controller.input = text
        Keys.onReturnPressed: root.controller.save()
        Keys.onEnterPressed: root.controller.save()
    }
    Text {
        objectName: "lowStockError"
        visible: !root.controller.valid
        Layout.fillWidth: true
        text: root.controller.error
        font: Theme.bodySmall
        color: Theme.colors.error
    }

    footer: RowLayout {
        width: parent.width
        spacing: 12
        OutlinedButton {
            objectName: "lowStockCancel"
            Layout.preferredWidth: 1
            Layout.fillWidth: true
            text: root.t.commonCancel
            onClicked: root.controller.cancel()
        }
        FilledButton {
            objectName: "lowStockSave"
            Layout.preferredWidth: 2
            Layout.fillWidth: true
            text: root.t.setSave
            enabled: root.controller.valid
            onClicked: root.controller.save()
        }
    }
}
