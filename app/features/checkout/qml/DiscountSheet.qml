import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The discount sheet (inside an AppSheet): an amount for the whole
// transaction, percent chips, a summary, and "Terapkan diskon" while the
// amount is not above the subtotal. Closes with the amount.
ColumnLayout {
    id: root

    required property var controller
    property var sheet: null

    spacing: 0

    PaneHeader {
        Layout.fillWidth: true
        title: root.controller.text.title
        subtitle: root.controller.text.subtitle
        closable: true
        onClose: if (root.sheet) root.sheet.done(undefined)
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.margins: 20
        spacing: 14

        AppTextField {
            id: field
            objectName: "discountField"
            Layout.fillWidth: true
            label: root.controller.text.field
            text: root.controller.amountText
            horizontalAlignment: TextInput.AlignRight
            inputMethodHints: Qt.ImhDigitsOnly
            leftPadding: settings.contentPadding + prefix.implicitWidth + 4
            rightPadding: settings.contentPadding + (clearButton.visible ? 36 : 0)
            // Every change goes through the controller, which refuses what
            // is no amount; the field then shows its text again through a
            // new binding, never a plain value, so that later changes of the
            // controller (a percent chip, the clear button) still reach it.
            onTextEdited: {
                root.controller.amountText = text;
                if (text !== root.controller.amountText)
                    text = Qt.binding(() => root.controller.amountText);
            }
            Keys.onReturnPressed: if (!root.controller.tooBig && root.sheet) root.sheet.done(root.controller.applied())
            Keys.onEnterPressed: if (!root.controller.tooBig && root.sheet) root.sheet.done(root.controller.applied())
            Text {
                id: prefix
                x: field.settings.contentPadding
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: 4
                text: root.controller.symbol + " "
                font: Theme.bodyLarge
                color: Theme.colors.onSurfaceVariant
            }
            IconButton {
                id: clearButton
                visible: field.text.length > 0
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                iconName: "x"
                iconSize: 18
                tooltip: root.controller.text.clear
                onClicked: root.controller.clearAmount()
            }
        }

        Row {
            spacing: 8
            Repeater {
                model: root.controller.percents
                delegate: Rectangle {
                    required property int modelData
                    objectName: "percent" + modelData
                    width: chipLabel.implicitWidth + 28
                    height: 36
                    radius: 10
                    color: Theme.colors.surfaceContainerLowest
                    border.width: 1
                    border.color: Theme.colors.outlineVariant
                    Text {
                        id: chipLabel
                        anchors.centerIn: parent
                        text: parent.modelData + "%"
                        font: Theme.font(Theme.LabelLarge, { weight: 600 })
                        color: Theme.colors.onSurface
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.controller.choosePercent(parent.modelData)
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: summary.implicitHeight + 24
            radius: 12
            color: Theme.colors.surfaceContainerLow
            ColumnLayout {
                id: summary
                anchors.fill: parent
                anchors.margins: 12
                spacing: 6
                SummaryLine { label: root.controller.text.subtotal; value: root.controller.subtotalText }
                SummaryLine {
                    visible: root.controller.value > 0
                    label: root.controller.text.discount
                    value: root.controller.discountText
                    valueColor: Theme.colors.primary
                }
                SummaryLine {
                    label: root.controller.text.totalAfter
                    value: root.controller.totalAfterText
                    strong: true
                }
            }
        }

        Text {
            objectName: "discountTooBig"
            visible: root.controller.tooBig
            Layout.fillWidth: true
            text: root.controller.text.tooBig
            font: Theme.bodySmall
            color: Theme.colors.error
            wrapMode: Text.Wrap
        }

        FilledButton {
            objectName: "applyDiscount"
            Layout.fillWidth: true
            text: root.controller.text.apply
            enabled: !root.controller.tooBig
            onClicked: if (root.sheet) root.sheet.done(root.controller.applied())
        }
    }

    component SummaryLine: RowLayout {
        property string label
        property string value
        property bool strong: false
        property color valueColor: Theme.colors.onSurface
        Layout.fillWidth: true
        Text {
            Layout.fillWidth: true
            text: parent.label
            font: Theme.bodyMedium
            color: Theme.colors.onSurfaceVariant
        }
        Text {
            text: parent.value
            font: Theme.font(parent.strong ? Theme.TitleSmall : Theme.BodyMedium, { weight: 600 })
            color: parent.valueColor
        }
    }
}
