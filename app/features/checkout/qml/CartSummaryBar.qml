import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The total block and "Bayar {amount}".
ColumnLayout {
    id: root

    required property QtObject page

    spacing: 12
    CartTotalBlock {
        Layout.fillWidth: true
        page: root.page
    }
    FilledButton {
        objectName: "payButton"
        Layout.fillWidth: true
        Layout.preferredHeight: 52
        iconName: "money"
        text: root.page.payLabel
        enabled: !root.page.cartEmpty
        onClicked: root.page.pay()
    }
}
