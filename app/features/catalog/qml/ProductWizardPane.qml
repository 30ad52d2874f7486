import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui
import "qrc:/varnoq/features/scanner/qml/Scanner.js" as Scanner

// The product wizard's frame: header with the step text, progress bar, the
// current step and the footer. Embedded in a side pane or inside
// ProductWizardPage. Tab moves between fields, Enter goes on, Escape leaves.
FocusScope {
    id: root

    required property var controller
    // Makes the category picker's controllers.
    property QtObject catalog: null
    signal created(string productId)
    signal closed()

    readonly property var c: controller
    objectName: "productWizard"
    implicitHeight: column.implicitHeight

    Connections {
        target: root.c
        function onCreated(id) { root.created(id) }
        function onClosed() { root.closed() }
        function onConfirmDiscard() { discardDialog.open() }
        function onNotice(text) { Overlays.showAppSnackBar(root, text, { error: true }) }
    }
    // A refused step or save puts the focus on the input concerned; a new
    // step on its first input (the review step on the pane, for Enter).
    readonly property string wantedField: c.focusField
    readonly property int step: c.step
    onWantedFieldChanged: focusWanted(wantedField)
    onStepChanged: Qt.callLater(() => {
        if (root.c.step === 0) nameField.focusInput()
        else if (root.c.step === 1) { if (stockField.visible) stockField.focusInput(); else if (barcodeField.visible) barcodeField.focusInput(); else root.forceActiveFocus() }
        else root.forceActiveFocus()
    })
    function focusWanted(field) {
        if (field === "name") nameField.focusInput()
        else if (field === "price") priceField.focusInput()
        else if (field === "cost" && costField.visible) costField.focusInput()
        else if (field === "stock" && stockField.visible) stockField.focusInput()
        else if (field === "barcode" && barcodeField.visible) barcodeField.focusInput()
    }
    Component.onCompleted: nameField.focusInput()
    Keys.onEscapePressed: root.c.backScreen()

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 0

        PaneHeader {
            Layout.fillWidth: true
            title: root.c.title
            // The step text stands under the progress bar; the side pane's
            // header repeats it, the full page's header does not.
            subtitle: root.c.embedded ? root.c.stepText : ""
            leading: IconButton {
                objectName: "wizardBack"
                iconName: "arrow-left"
                tooltip: root.c.text.back
                enabled: !root.c.saving
                onClicked: root.c.backScreen()
            }
        }
        // Progress.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            Layout.bottomMargin: 8
            spacing: 8
            Accessible.name: root.c.stepText
            // The step bars stand in a positioner: a layout that holds a
            // Repeater's items directly can still lay out one that a change
            // of the steps destroyed.
            Row {
                id: stepBars
                Layout.fillWidth: true
                Layout.preferredWidth: 0
                spacing: 6
                Repeater {
                    model: root.c.stepLabels.length
                    Rectangle {
                        required property int index
                        width: (stepBars.width - (root.c.stepLabels.length - 1) * stepBars.spacing) / Math.max(1, root.c.stepLabels.length)
                        height: 4
                        radius: 2
                        color: index <= root.c.step ? Theme.colors.primary : Theme.colors.surfaceContainerHighest
                        Behavior on color { ColorAnimation { duration: 200 } }
                    }
                }
            }
            RowLayout {
                Text { text: root.c.stepLabels[root.c.step]; font: Theme.font(Theme.LabelLarge, { weight: 600 }); color: Theme.colors.onSurface; Layout.fillWidth: true; elide: Text.ElideRight }
                Text { text: root.c.stepText; font: Theme.labelMedium; color: Theme.colors.onSurfaceVariant }
            }
        }

        Flickable {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: steps.implicitHeight
            contentHeight: steps.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: steps
                x: 20
                width: body.width - 40
                spacing: 14

                // Step 1: product.
                ColumnLayout {
                    visible: root.c.step === 0
                    Layout.fillWidth: true
                    spacing: 12
                    ColumnLayout {
                        visible: root.c.fnb
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 4
                        Rectangle {
                            Layout.alignment: Qt.AlignHCenter
                            width: 112; height: 112; radius: 20
                            color: Theme.colors.surface
                            border.color: Theme.alpha(Theme.colors.outline, 0.8)
                            clip: true
                            Image { anchors.fill: parent; visible: root.c.hasPhoto; source: root.c.photoUrl; fillMode: Image.PreserveAspectCrop; sourceSize.width: 224 }
                            Column {
                                visible: !root.c.hasPhoto
                                anchors.centerIn: parent
                                spacing: 4
                                VarnoqIcon { anchors.horizontalCenter: parent.horizontalCenter; icon: "camera"; size: 26; color: Theme.colors.onSurfaceVariant }
                                Text { text: root.c.text.noPhoto; font: Theme.labelSmall; color: Theme.colors.onSurfaceVariant }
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
                        objectName: "wizardName"
                        label: root.c.text.name
                        text: root.c.name
                        error: root.c.nameError
                        onTextEdited: root.c.name = text
                        onAccepted: priceField.focusInput()
                    }
                    WizardField {
                        id: priceField
                        objectName: "wizardPrice"
                        label: root.c.text.price
                        prefix: root.c.text.symbol + " "
                        numeric: true
                        text: root.c.priceText
                        help: root.c.priceHelp
                        error: root.c.priceError
                        onTextEdited: root.c.priceText = text
                        onAccepted: root.c.canViewProfit ? costField.focusInput() : root.c.next()
                    }
                    WizardField {
                        id: costField
                        objectName: "wizardCost"
                        visible: root.c.canViewProfit
                        label: root.c.text.cost
                        prefix: root.c.text.symbol + " "
                        numeric: true
                        text: root.c.costText
                        help: root.c.costHelp
                        error: root.c.costError
                        onTextEdited: root.c.costText = text
                        onAccepted: root.c.next()
                    }
                }

                // Step 2: details.
                ColumnLayout {
                    visible: root.c.step === 1
                    Layout.fillWidth: true
                    spacing: 12
                    ProductCategoryField {
                        Layout.fillWidth: true
                        label: root.c.text.category
                        value: root.c.categoryLabel
                        catalog: root.catalog
                        categoryId: root.c.categoryId
                        onPicked: id => root.c.setCategory(id)
                    }
                    SwitchLine {
                        objectName: "wizardTracked"
                        title: root.c.text.trackStock
                        subtitle: root.c.text.trackStockHelp
                        checked: root.c.tracked
                        onToggled: v => root.c.tracked = v
                    }
                    WizardField {
                        id: stockField
                        objectName: "wizardStock"
                        visible: root.c.asksOpeningStock
                        label: root.c.text.openingStock
                        numeric: true
                        text: root.c.stockText
                        help: root.c.text.openingStockHelp
                        error: root.c.stockError
                        onTextEdited: root.c.stockText = text
                        onAccepted: root.c.next()
                    }
                    TextButton {
                        visible: root.c.fnb
                        text: root.c.text.moreDetails + (root.c.showBarcode ? "  ▴" : "  ▾")
                        onClicked: root.c.toggleBarcode()
                    }
                    WizardField {
                        id: barcodeField
                        objectName: "wizardBarcode"
                        scanTooltip: root.c.text.scanBarcode
                        onScan: Scanner.scanBarcode(root).then(code => { if (code) root.c.scanned(code) })
                        visible: root.c.showBarcode
                        label: root.c.text.barcode
                        text: root.c.barcode
                        help: root.c.text.barcodeHelp
                        error: root.c.barcodeError
                        onTextEdited: root.c.barcode = text
                        onAccepted: root.c.next()
                    }
                    SwitchLine {
                        objectName: "wizardActive"
                        title: root.c.text.active
                        subtitle: root.c.text.activeHelp
                        checked: root.c.active
                        onToggled: v => root.c.active = v
                    }
                }

                // Step 3: review.
                ColumnLayout {
                    visible: root.c.step === 2
                    Layout.fillWidth: true
                    spacing: 12
                    RowLayout {
                        spacing: 8
                        VarnoqIcon { icon: "list-checks"; size: 18; color: Theme.colors.onSurfaceVariant }
                        Text { text: root.c.text.reviewHint; font: Theme.bodyMedium; color: Theme.colors.onSurfaceVariant; Layout.fillWidth: true; wrapMode: Text.Wrap }
                    }
                    Panel {
                        Layout.fillWidth: true
                        padding: 16
                        RowLayout {
                            width: parent.width
                            spacing: 12
                            Image { visible: root.c.hasPhoto; source: root.c.photoUrl; Layout.preferredWidth: 68; Layout.preferredHeight: 68; fillMode: Image.PreserveAspectCrop; sourceSize.width: 136 }
                            ColumnLayout {
                                Layout.fillWidth: true
                                Text { text: root.c.reviewName; font: Theme.font(Theme.TitleMedium, { weight: 600 }); color: Theme.colors.onSurface; Layout.fillWidth: true; wrapMode: Text.Wrap }
                                Text { text: root.c.reviewPrice; font: Theme.bodyLarge; color: Theme.colors.onSurfaceVariant }
                            }
                        }
                    }
                    Panel {
                        Layout.fillWidth: true
                        padding: 16
                        // A positioner, not a layout, holds the rows: they
                        // are made anew on every change of the draft, and a
                        // layout that holds a Repeater's rows directly can
                        // still lay out a row after it was destroyed.
                        Column {
                            width: parent.width
                            spacing: 8
                            Repeater {
                                model: root.c.reviewRows
                                ColumnLayout {
                                    required property var modelData
                                    required property int index
                                    width: parent ? parent.width : 0
                                    spacing: 8
                                    Rectangle { visible: index > 0; Layout.fillWidth: true; height: 1; color: Theme.hairline }
                                    RowLayout {
                                        Layout.fillWidth: true
                                        Text { text: modelData.label; font: Theme.bodyMedium; color: Theme.colors.onSurfaceVariant }
                                        Text { text: modelData.value; font: Theme.font(Theme.BodyMedium, { weight: 600 }); color: Theme.colors.onSurface; Layout.fillWidth: true; horizontalAlignment: Text.AlignRight; elide: Text.ElideRight }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        // Footer.
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            OutlinedButton {
                objectName: "wizardBackButton"
                text: root.c.text.back
                enabled: !root.c.saving
                onClicked: root.c.step > 0 ? root.c.backStep() : root.c.backScreen()
            }
            FilledButton {
                objectName: "wizardPrimary"
                Layout.fillWidth: true
                text: root.c.primaryLabel
                enabled: !root.c.saving
                onClicked: root.c.next()
            }
        }
    }

    // Enter on the review step (no field there) saves; an Enter that a field
    // already took passes by here too and is left alone.
    Keys.onReturnPressed: if (Window.activeFocusItem === root) root.c.next()
    Keys.onEnterPressed: if (Window.activeFocusItem === root) root.c.next()

    Dialog {
        id: discardDialog
        objectName: "discardDialog"
        background: Rectangle {
            radius: Theme.components.dialog.radius
            color: Theme.components.dialog.background
            border.width: Theme.components.dialog.borderWidth
            border.color: Theme.components.dialog.borderColor
        }
        anchors.centerIn: parent
        modal: true
        padding: 24
        focus: true
        width: Math.min(360, (parent ? parent.width : 360) - 40)
        // Title, text and answers on the dialog's own surface (the plain
        // dialog's header and footer bring frames of their own).
        contentItem: ColumnLayout {
            spacing: 12
            Text { Layout.fillWidth: true; text: root.c.text.discardTitle; wrapMode: Text.Wrap; font: Theme.font(Theme.TitleLarge, { weight: 600 }); color: Theme.colors.onSurface }
            Text { Layout.fillWidth: true; text: root.c.text.discardBody; wrapMode: Text.Wrap; font: Theme.bodyMedium; color: Theme.colors.onSurfaceVariant }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 8
                Item { Layout.fillWidth: true }
                TextButton { objectName: "discardCancel"; text: root.c.text.cancel; onClicked: discardDialog.close() }
                FilledButton { objectName: "discardConfirm"; text: root.c.text.discard; onClicked: { discardDialog.close(); root.c.discardConfirmed() } }
            }
        }
    }
}
