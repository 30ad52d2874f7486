import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The editor of one import row (inside an AppSheet).
Item {
    id: root

    property var controller
    property var sheet: null
    readonly property var t: controller.text
    property alias flickable: scroller

    implicitHeight: scroller.contentHeight

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result); }
    }

    function submit(skip) {
        root.controller.submit(nameField.text, priceField.text, categoryField.text, barcodeField.text,
                               stockField.text, skip);
    }

    Component.onCompleted: nameField.forceActiveFocus()

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 12
            ImportSheetTitle {
                Layout.fillWidth: true
                title: root.controller.title
                closeTooltip: root.t.close
                closeName: "importRowClose"
                onClose: root.controller.close()
            }
            AppTextField {
                id: nameField
                objectName: "importRowName"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                label: root.t.name
                text: root.controller.name
                inputMethodHints: Qt.ImhNoPredictiveText
                onAccepted: priceField.forceActiveFocus()
            }
            AppTextField {
                id: priceField
                objectName: "importRowPrice"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                label: root.t.price
                text: root.controller.priceText
                leftPadding: 14 + currency.implicitWidth
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                onTextEdited: {
                    const clean = root.controller.filterPrice(text);
                    if (clean !== text)
                        text = clean;
                }
                onAccepted: categoryField.forceActiveFocus()
                Text {
                    id: currency
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.verticalCenterOffset: 3
                    text: root.controller.currencySymbol + " "
                    font: Theme.bodyLarge
                    color: Theme.colors.onSurfaceVariant
                }
            }
            AppTextField {
                id: categoryField
                objectName: "importRowCategory"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                label: root.t.category
                placeholderText: activeFocus && text.length === 0 ? root.t.categoryHint : (text.length > 0 ? "" : root.t.category)
                text: root.controller.category
                onAccepted: barcodeField.forceActiveFocus()
            }
            Text {
                visible: root.controller.categoryNames.length > 0
                Layout.leftMargin: 20
                text: root.t.storeCategories
                font: Theme.font(Theme.LabelMedium, { weight: 600 })
                color: Theme.colors.onSurfaceVariant
            }
            Flow {
                visible: root.controller.categoryNames.length > 0
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                spacing: 8
                Repeater {
                    model: root.controller.categoryNames
                    delegate: Rectangle {
                        id: chip
                        required property string modelData
                        required property int index
                        readonly property bool selected: root.controller.chosenCategory === modelData
                        objectName: "importRowChip" + index
                        height: 34
                        width: Math.min(chipText.implicitWidth + 28, column.width - 40)
                        radius: 10
                        color: selected ? Theme.colors.secondaryContainer : "transparent"
                        border.width: selected ? 0 : 1
                        border.color: Theme.colors.outlineVariant
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, parent.width - 28)
                            text: chip.modelData
                            font: Theme.font(Theme.LabelLarge, { weight: chip.selected ? 600 : 500 })
                            color: chip.selected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
                            elide: Text.ElideRight
                        }
                        TapHandler {
                            onTapped: {
                                categoryField.text = chip.modelData;
                                root.controller.chooseCategory(chip.modelData);
                            }
                        }
                    }
                }
            }
            AppTextField {
                id: barcodeField
                objectName: "importRowBarcode"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                label: root.t.barcode
                text: root.controller.barcode
                onAccepted: if (stockField.visible) stockField.forceActiveFocus()
            }
            AppTextField {
                id: stockField
                objectName: "importRowStock"
                visible: root.controller.tracked
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                label: root.t.stock
                placeholderText: activeFocus && text.length === 0 ? root.t.stockHint : (text.length > 0 ? "" : root.t.stock)
                text: root.controller.stockText
                inputMethodHints: Qt.ImhDigitsOnly
            }
            Text {
                objectName: "importRowError"
                visible: root.controller.errorText.length > 0
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                text: root.controller.errorText
                font: Theme.bodyMedium
                color: Theme.colors.error
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.bottomMargin: 16
                spacing: 12
                OutlinedButton {
                    objectName: "importRowSkip"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: root.t.skip
                    onClicked: root.submit(true)
                }
                FilledButton {
                    objectName: "importRowSave"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    text: root.t.save
                    onClicked: root.submit(false)
                }
            }
        }
    }
}
