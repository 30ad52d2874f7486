import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The shop card at the top of the settings: avatar, name, address and
// phone, the currency, and "Ubah info toko".
Bezel {
    id: root

    required property var page
    readonly property var t: page.text

    radius: 28
    shadowed: true
    implicitHeight: column.implicitHeight + 40

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: root.width - 40
        spacing: 14

        RowLayout {
            spacing: 8
            VarnoqIcon { icon: "storefront"; size: 18; color: Theme.colors.primary }
            Text {
                text: root.t.setShopHeading.toUpperCase()
                font: Theme.font(Theme.LabelLarge, { weight: 700 })
                color: Theme.colors.primary
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            ShopAvatar {
                size: 56
                name: root.page.shopName === "-" ? "" : root.page.shopName
                logo: root.page.shopLogo
                Layout.alignment: Qt.AlignTop
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "shopCardName"
                    Layout.fillWidth: true
                    text: root.page.shopName
                    font: Theme.font(Theme.TitleLarge, { weight: 700 })
                    color: Theme.colors.onSurface
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "shopCardDetails"
                    Layout.fillWidth: true
                    text: root.page.shopDetails
                    font: Theme.bodyMedium
                    color: root.page.shopIncomplete ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            VarnoqIcon { icon: "money"; size: 18; color: Theme.colors.onSurfaceVariant }
            Text {
                Layout.fillWidth: true
                text: root.t.setCurrency + "  " + root.page.currencyLabel
                font: Theme.bodyMedium
                color: Theme.colors.onSurfaceVariant
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            TextButton {
                objectName: "shopEdit"
                text: root.t.setShopEdit + " ›"
                onClicked: root.page.openShop()
            }
        }
    }
}
