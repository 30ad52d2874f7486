import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui
import "qrc:/varnoq/features/session/qml"

// The regular checkout header: "Kasir" with the shop name, the actions
// (menu view, "Item bebas", the cashier chip) and the search field.
ColumnLayout {
    id: root

    required property QtObject page
    property alias searchField: search

    spacing: 12

    PageHeader {
        Layout.fillWidth: true
        title: root.page.text.title
        subtitle: root.page.shopName
        actions: [
            IconButton {
                objectName: "menuViewToggle"
                visible: root.page.fnb
                iconName: root.page.menuList ? "squares-four" : "list-bullets"
                tooltip: root.page.menuList ? root.page.text.cardView : root.page.text.listView
                onClicked: root.page.setMenuList(!root.page.menuList)
            },
            AbstractButton {
                objectName: "customItem"
                implicitHeight: 40
                implicitWidth: customRow.implicitWidth + 24
                hoverEnabled: true
                Accessible.name: root.page.text.customItem
                background: Rectangle {
                    radius: 12
                    color: parent.down ? Theme.alpha(Theme.colors.primary, 0.12)
                         : parent.hovered ? Theme.alpha(Theme.colors.primary, 0.08) : "transparent"
                }
                contentItem: Item {
                    Row {
                        id: customRow
                        anchors.centerIn: parent
                        spacing: 6
                        VarnoqIcon { anchors.verticalCenter: parent.verticalCenter; icon: "plus"; size: 18; color: Theme.colors.primary }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.page.text.customItem
                            font: Theme.font(Theme.LabelLarge, { weight: 600 })
                            color: Theme.colors.primary
                        }
                    }
                }
                onClicked: root.page.addCustomItem()
            },
            CashierChip {
                objectName: "cashierChip"
                visible: root.page.hasOperator
                operatorName: root.page.operatorName
                hasOperator: root.page.hasOperator
                sessionLabel: root.page.text.cashierFace.trim().replace(/:$/, "")
                flying: root.page.flyingFrom === "tillHeader"
                onTapped: root.page.operatorTapped(faceRect(), false)
            }
        ]
    }
    CheckoutSearchField {
        id: search
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        hint: root.page.text.searchHint
        texts: root.page.text
        focus: true
        onTextEdited: root.page.searchEdited(text)
        onSubmitted: text => root.page.submitSearch(text)
        onScanPressed: root.page.scan()
        onClearPressed: root.page.clearSearch()
        Component.onCompleted: if (root.page.wide) forceActiveFocus()
    }
}
