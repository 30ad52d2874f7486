import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// "Item bebas" (inside an AppSheet): a name and a price for something not in
// the catalogue. Closes with { name, price }.
ColumnLayout {
    id: root

    required property var controller
    property var sheet: null

    function submit() {
        if (root.controller.submit() && root.sheet)
            root.sheet.done({ name: root.controller.name.trim(), price: root.controller.price });
    }

    spacing: 0

    Component.onCompleted: {
        if (root.controller.seed()) {
            nameField.text = root.controller.name;
            nameField.selectAll();
        }
        nameField.forceActiveFocus();
    }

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
        spacing: 12

        AppTextField {
            id: nameField
            objectName: "customName"
            Layout.fillWidth: true
            label: root.controller.text.name
            inputMethodHints: Qt.ImhNoPredictiveText
            onTextEdited: root.controller.name = text
            Keys.onTabPressed: priceField.forceActiveFocus()
            Keys.onReturnPressed: priceField.forceActiveFocus()
        }
        AppTextField {
            id: priceField
            objectName: "customPrice"
            Layout.fillWidth: true
            label: root.controller.text.price
            text: root.controller.priceText
            horizontalAlignment: TextInput.AlignRight
            inputMethodHints: Qt.ImhDigitsOnly
            font: Theme.font(Theme.BodyLarge, { weight: 600 })
            leftPadding: settings.contentPadding + pricePrefix.implicitWidth + 4
            rightPadding: settings.contentPadding + (priceClear.visible ? 36 : 0)
            // Every change goes through the controller, which refuses what
            // is no amount; the field then shows its text again through a
            // new binding, never a plain value, so that later changes of the
            // controller (the clear button) still reach the field.
            onTextEdited: {
                root.controller.priceText = text;
                if (text !== root.controller.priceText)
                    text = Qt.binding(() => root.controller.priceText);
            }
            Keys.onReturnPressed: root.submit()
            Keys.onEnterPressed: root.submit()
            Text {
                id: pricePrefix
                x: priceField.settings.contentPadding
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: 4
                text: root.controller.symbol + " "
                font: Theme.bodyLarge
                color: Theme.colors.onSurfaceVariant
            }
            IconButton {
                id: priceClear
                objectName: "customPriceClear"
                visible: priceField.text.length > 0
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                iconName: "x"
                iconSize: 18
                tooltip: root.controller.text.clear
                onClicked: root.controller.priceText = ""
            }
        }
    }

    Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }

    FilledButton {
        objectName: "customAdd"
        Layout.fillWidth: true
        Layout.margins: 16
        implicitHeight: 48
        text: root.controller.text.add
        enabled: root.controller.valid
        onClicked: root.submit()
    }
}
