import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui
import "qrc:/varnoq/features/scanner/qml/Scanner.js" as Scanner

// "Ubah produk" / "Ubah menu": the edit form of one product.
ColumnLayout {
    id: root

    required property var controller
    property QtObject catalog: null
    signal done(string productId)
    signal cancelled()

    readonly property var c: controller
    objectName: "productForm"
    spacing: 0

    Connections {
        target: root.c
        function onDone(id) { root.done(id) }
        function onCancelled() { root.cancelled() }
        function onNotice(text) { Overlays.showAppSnackBar(root, text, { error: true }) }
    }

    PaneHeader {
        Layout.fillWidth: true
        title: root.c.title
        leading: IconButton { objectName: "formBack"; iconName: "arrow-left"; tooltip: root.c.text.back; enabled: !root.c.saving; onClicked: root.c.cancel() }
    }
    Flickable {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: body.implicitHeight + 24
        contentHeight: body.implicitHeight + 24
        clip: true
        ColumnLayout {
            id: body
            x: 20
            width: parent.width - 40
            spacing: 12
            Item { height: 4 }
            ColumnLayout {
                visible: root.c.fnb
                Layout.alignment: Qt.AlignHCenter
                spacing: 4
                Rectangle {
                    objectName: "formPhoto"
                    Layout.alignment: Qt.AlignHCenter
                    width: 112; height: 112; radius: 20
                    color: Theme.colors.surface
                    border.color: Theme.alpha(Theme.colors.outline, 0.8)
                    clip: true
                    Image { anchors.fill: parent; visible: root.c.photoUrl.length > 0; source: root.c.photoUrl; fillMode: Image.PreserveAspectCrop; sourceSize.width: 224 }
                    ProductImage {
                        anchors.fill: parent
                        visible: root.c.photoUrl.length === 0
                        imageKey: root.c.imageFile
                        size: 112
                        radius: 20
                        placeholder: Column {
                            spacing: 4
                            Item { width: 1; height: 30 }
                            VarnoqIcon { anchors.horizontalCenter: parent.horizontalCenter; icon: "camera"; size: 26; color: Theme.colors.onSurfaceVariant }
                            Text { anchors.horizontalCenter: parent.horizontalCenter; text: root.c.text.noPhoto; font: Theme.labelSmall; color: Theme.colors.onSurfaceVariant }
                        }
                    }
                    MouseArea { anchors.fill: parent; onClicked: root.c.pickPhoto() }
                }
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    TextButton { text: root.c.hasPhoto ? root.c.text.changePhoto : root.c.text.addPhoto; onClicked: root.c.pickPhoto() }
                    TextButton { visible: root.c.hasPhoto; text: root.c.text.removePhoto; onClicked: root.c.removePhoto() }
                }
            }
            WizardField {
                id: nameField
                objectName: "formName"
                label: root.c.text.name
                text: root.c.name
                error: root.c.nameError
                onTextEdited: root.c.name = text
                onAccepted: priceField.focusInput()
            }
            TextButton {
                visible: root.c.fnb && !root.c.showDetails
                text: root.c.text.moreDetails + "  ▾"
                onClicked: root.c.showMoreDetails()
            }
            WizardField {
                objectName: "formBarcode"
                        scanTooltip: root.c.text.scanBarcode
                        onScan: Scanner.scanBarcode(root).then(code => { if (code) root.c.scanned(code) })
                visible: root.c.showDetails
                label: root.c.text.barcode
                text: root.c.barcode
                help: root.c.text.barcodeHelp
                error: root.c.barcodeError
                onTextEdited: root.c.barcode = text
            }
            WizardField {
                id: priceField
                objectName: "formPrice"
                label: root.c.text.price
                prefix: root.c.text.symbol + " "
                numeric: true
                text: root.c.priceText
                help: root.c.priceHelp
                error: root.c.priceError
                onTextEdited: root.c.priceText = text
            }
            WizardField {
                objectName: "formCost"
                visible: root.c.showCost
                label: root.c.text.cost
                prefix: root.c.text.symbol + " "
                numeric: true
                text: root.c.costText
                help: root.c.costHelp
                error: root.c.costError
                onTextEdited: root.c.costText = text
            }
            ProductCategoryField {
                Layout.fillWidth: true
                label: root.c.text.category
                value: root.c.categoryLabel
                catalog: root.catalog
                categoryId: root.c.categoryId
                onPicked: id => root.c.setCategory(id)
            }
            SwitchLine {
                objectName: "formTracked"
                enabled: !root.c.saving
                title: root.c.text.trackStock
                subtitle: root.c.text.trackStockHelp
                checked: root.c.tracked
                onToggled: v => root.c.tracked = v
            }
            WizardField {
                objectName: "formStock"
                visible: root.c.showOpeningStock
                label: root.c.text.openingStock
                numeric: true
                text: root.c.stockText
                help: root.c.text.openingStockHelp
                error: root.c.stockError
                onTextEdited: root.c.stockText = text
                onAccepted: if (!root.c.saving) root.c.save()
            }
        }
    }
    Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }
    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 16
        spacing: 12
        OutlinedButton { objectName: "formCancel"; Layout.fillWidth: true; Layout.preferredWidth: 1; text: root.c.text.cancel; enabled: !root.c.saving; onClicked: root.c.cancel() }
        FilledButton { objectName: "formSave"; Layout.fillWidth: true; Layout.preferredWidth: 2; text: root.c.saveLabel; enabled: !root.c.saving; onClicked: root.c.save() }
    }
}
