import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The shop pane: logo, name, address, phone and QRIS; "Simpan" saves.
PaneScaffold {
    id: root

    property var controller
    readonly property var t: controller.text

    title: t.setShopPane
    onCloseClicked: root.sheet.done(undefined)

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result) }
        function onMessage(text) { Overlays.showAppSnackBar(root, text) }
    }
    // The name takes the focus in a sheet, not in the side pane.
    Component.onCompleted: if (!root.side) Qt.callLater(() => nameField.forceActiveFocus())

    Text {
        Layout.fillWidth: true
        text: root.t.setShopIntro
        font: Theme.bodyMedium
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    Panel {
        Layout.fillWidth: true
        padding: 16
        ColumnLayout {
            width: parent.width
            spacing: 12
            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                ShopAvatar {
                    size: 64
                    name: root.controller.shopName
                    logo: root.controller.logoBytes
                    Layout.alignment: Qt.AlignTop
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: root.t.setShopLogo
                        font: Theme.font(Theme.TitleSmall, { weight: 600 })
                        color: Theme.colors.onSurface
                    }
                    Text {
                        Layout.fillWidth: true
                        text: root.t.setShopLogoHint
                        font: Theme.bodySmall
                        color: Theme.colors.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                }
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                OutlinedButton {
                    objectName: "shopLogoPick"
                    iconName: "image"
                    text: root.controller.hasLogo ? root.t.setLogoChange : root.t.setLogoAdd
                    enabled: !root.controller.busy
                    onClicked: root.controller.pickLogo()
                }
                TextButton {
                    objectName: "shopLogoRemove"
                    visible: root.controller.hasLogo
                    text: root.t.setLogoRemove
                    enabled: !root.controller.busy
                    onClicked: root.controller.removeLogo()
                }
            }
        }
    }
    Panel {
        Layout.fillWidth: true
        padding: 16
        ColumnLayout {
            width: parent.width
            spacing: 14
            AppTextField {
                id: nameField
                objectName: "shopName"
                Layout.fillWidth: true
                label: root.t.setShopName
                text: root.controller.name
                maximumLength: root.controller.maxNameLength
                inputMethodHints: Qt.ImhNoPredictiveText
                onTextEdited: root.controller.name = text
            }
            AppTextArea {
                objectName: "shopAddress"
                Layout.fillWidth: true
                label: root.t.setShopAddress
                maxLines: 3
                text: root.controller.address
                onTextEdited: root.controller.address = text
            }
            AppTextField {
                objectName: "shopPhone"
                Layout.fillWidth: true
                label: root.t.setShopPhone
                text: root.controller.phone
                inputMethodHints: Qt.ImhDialableCharactersOnly
                onTextEdited: root.controller.phone = text
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    AppTextArea {
                        objectName: "shopQris"
                        Layout.fillWidth: true
                        label: root.t.setQris
                        maxLines: 3
                        text: root.controller.qris
                        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                        onTextEdited: root.controller.qris = text
                    }
                    IconButton {
                        objectName: "shopQrisScan"
                        iconName: "qr-code"
                        tooltip: root.t.setQrisScan
                        onClicked: root.controller.scan()
                    }
                    IconButton {
                        objectName: "shopQrisClear"
                        visible: root.controller.qris.trim().length > 0
                        iconName: "x"
                        tooltip: root.t.setQrisClear
                        onClicked: root.controller.clearQris()
                    }
                }
                Text {
                    objectName: "shopQrisError"
                    Layout.fillWidth: true
                    text: root.controller.qrisError.length > 0 ? root.controller.qrisError : root.t.setQrisHint
                    font: Theme.bodySmall
                    color: root.controller.qrisError.length > 0 ? Theme.colors.error : Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    footer: FilledButton {
        objectName: "shopSave"
        width: parent.width
        text: root.t.setSave
        enabled: !root.controller.saving
        onClicked: root.controller.save()
    }
}
