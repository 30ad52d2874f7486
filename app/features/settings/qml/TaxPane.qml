import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The tax pane: switch, rate and mode; "Simpan" answers the choice.
PaneScaffold {
    id: root

    property var controller
    readonly property var t: controller.text

    title: t.setTax
    onCloseClicked: root.sheet.done(undefined)

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result) }
    }
    Component.onCompleted: if (root.controller.focusRate) Qt.callLater(() => rateField.forceActiveFocus())

    Text {
        Layout.fillWidth: true
        text: root.t.setTaxIntro
        font: Theme.bodyMedium
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    Panel {
        Layout.fillWidth: true
        padding: 4
        SettingsRow {
            width: parent.width
            icon: "percent"
            iconColor: root.controller.enabled ? Theme.colors.primary : Theme.colors.onSurfaceVariant
            title: root.t.setTaxOn
            subtitle: root.controller.switchSubtitle
            caret: false
            trailing: AppSwitch {
                objectName: "taxSwitch"
                checked: root.controller.enabled
                onToggled: on => root.controller.enabled = on
            }
            onClicked: root.controller.enabled = !root.controller.enabled
        }
    }
    ColumnLayout {
        visible: root.controller.enabled
        Layout.fillWidth: true
        spacing: 4
        AppTextField {
            id: rateField
            objectName: "taxRate"
            Layout.fillWidth: true
            label: root.t.setTaxRate + " (%)"
            text: root.controller.rateText
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9.,]*/ }
            onTextEdited: root.controller.rateText = text
            Keys.onReturnPressed: root.controller.save()
            Keys.onEnterPressed: root.controller.save()
        }
        Text {
            objectName: "taxMessage"
            visible: text.length > 0
            Layout.fillWidth: true
            text: root.controller.message
            font: Theme.bodySmall
            color: Theme.colors.error
            wrapMode: Text.Wrap
        }
    }
    Panel {
        visible: root.controller.enabled
        Layout.fillWidth: true
        padding: 4
        ColumnLayout {
            width: parent.width
            spacing: 0
            TaxModeOption {
                objectName: "taxInclusive"
                selected: root.controller.inclusive
                title: root.t.setTaxInclusiveTitle
                description: root.t.setTaxInclusiveBody
                example: root.controller.inclusiveExample
                detail: root.controller.inclusiveDetail
                onTapped: root.controller.inclusive = true
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }
            TaxModeOption {
                objectName: "taxAdded"
                selected: !root.controller.inclusive
                title: root.t.setTaxAddedTitle
                description: root.t.setTaxAddedBody
                example: root.controller.addedExample
                detail: root.controller.addedDetail
                onTapped: root.controller.inclusive = false
            }
        }
    }

    footer: FilledButton {
        objectName: "taxSave"
        width: parent.width
        text: root.t.setSave
        enabled: root.controller.valid
        onClicked: root.controller.save()
    }
}
