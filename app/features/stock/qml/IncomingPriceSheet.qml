import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// "Atur harga" (inside an AppSheet): the new selling price and cost of one
// line. The controller checks and hands the price to the page; the sheet
// closes only when it took it.
ColumnLayout {
    id: root

    required property var controller
    property var t: ({})
    property var sheet: null

    spacing: 0

    function save() {
        if (root.controller.save() && root.sheet)
            root.sheet.done(true);
    }

    Component.onCompleted: {
        price.forceActiveFocus();
        price.selectAll();
    }

    PaneHeader {
        Layout.fillWidth: true
        title: root.t.incomingPriceEdit
        subtitle: root.controller.name
        closable: true
        onClose: if (root.sheet) root.sheet.done(undefined)
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.margins: 20
        spacing: 6

        AppTextField {
            id: price
            objectName: "priceField"
            Layout.fillWidth: true
            label: root.t.incomingPriceSellLabel
            text: root.controller.priceText
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9.,]{0,20}/ }
            leftPadding: settings.contentPadding + (pricePrefix.visible ? pricePrefix.implicitWidth : 0)
            onTextEdited: root.controller.priceText = text
            onAccepted: root.save()
            Text {
                id: pricePrefix
                visible: price.activeFocus || price.text.length > 0
                x: price.settings.contentPadding
                y: price.topPadding
                text: root.controller.symbol
                font: price.font
                color: Theme.colors.onSurfaceVariant
            }
        }
        Text {
            objectName: "priceHelp"
            Layout.fillWidth: true
            text: root.controller.errorText.length > 0 ? root.controller.errorText : root.controller.priceHelp
            font: Theme.bodySmall
            color: root.controller.errorText.length > 0 ? Theme.colors.error : Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }

        AppTextField {
            id: cost
            objectName: "costField"
            visible: root.controller.showCost
            Layout.fillWidth: true
            Layout.topMargin: 8
            label: root.t.incomingPriceCostLabel
            text: root.controller.costText
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9.,]{0,20}/ }
            leftPadding: settings.contentPadding + (costPrefix.visible ? costPrefix.implicitWidth : 0)
            onTextEdited: root.controller.costText = text
            onAccepted: root.save()
            Text {
                id: costPrefix
                visible: cost.activeFocus || cost.text.length > 0
                x: cost.settings.contentPadding
                y: cost.topPadding
                text: root.controller.symbol
                font: cost.font
                color: Theme.colors.onSurfaceVariant
            }
        }
        Text {
            objectName: "costHelp"
            visible: root.controller.showCost
            Layout.fillWidth: true
            text: root.controller.costErrorText.length > 0 ? root.controller.costErrorText : root.controller.costHelp
            font: Theme.bodySmall
            color: root.controller.costErrorText.length > 0 ? Theme.colors.error : Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: root.t.incomingPriceNote
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            spacing: 10
            OutlinedButton {
                objectName: "priceCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: root.t.commonCancel
                onClicked: if (root.sheet) root.sheet.done(undefined)
            }
            FilledButton {
                objectName: "priceSave"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                text: root.t.stockSave
                onClicked: root.save()
            }
        }
    }
}
