import QtQuick
import Varnoq.Ui

// The shop's avatar, "Selamat datang", the shop name and the clock line.
Row {
    id: root

    property var page

    spacing: 14

    ShopAvatar {
        anchors.verticalCenter: parent.verticalCenter
        name: root.page.storeTitle
        size: 48
        fallbackIcon: "storefront"
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - 48 - 14
        spacing: 1
        Text {
            text: root.page.text.welcome
            font: Theme.font(Theme.LabelSmall, { weight: 600, letterSpacing: 0.8 })
            color: Theme.colors.onSurfaceVariant
        }
        Text {
            objectName: "sessionStoreTitle"
            width: parent.width
            text: root.page.storeTitle
            font: Theme.font(Theme.TitleLarge, { weight: 700, letterSpacing: -0.4 })
            color: Theme.colors.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Item { width: 1; height: 1 }
        Text {
            width: parent.width
            text: root.page.clock.text
            font: Theme.font(Theme.LabelMedium, { weight: 500 })
            color: Theme.colors.onSurfaceVariant
            elide: Text.ElideRight
        }
    }
}
