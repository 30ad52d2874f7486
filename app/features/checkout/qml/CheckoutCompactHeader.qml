import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui
import "qrc:/varnoq/features/session/qml"

// The one-row header of small windows: the cashier's face, the search field
// and the actions.
RowLayout {
    id: root

    required property QtObject page
    property alias searchField: search

    spacing: 0

    AbstractButton {
        objectName: "cashierFace"
        visible: root.page.hasOperator
        Layout.leftMargin: 6
        Layout.rightMargin: 8
        implicitWidth: 44
        implicitHeight: 44
        Accessible.name: root.page.text.cashierFace + root.page.operatorName
        ToolTip.visible: hovered
        ToolTip.text: root.page.text.cashierFace + root.page.operatorName
        hoverEnabled: true
        background: Rectangle { radius: width / 2; color: parent.down ? Theme.alpha(Theme.colors.onSurface, 0.08) : "transparent" }
        contentItem: Item {
            OperatorAvatar {
                id: face
                objectName: "cashierFaceAvatar"
                anchors.centerIn: parent
                size: 32
                name: root.page.operatorName
                // Away while its copy flies into the session page.
                opacity: root.page.flyingFrom === "compactHeader" ? 0 : 1
                Behavior on opacity {
                    NumberAnimation { duration: Motion.duration(130); easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeOutCubic }
                }
            }
        }
        onClicked: {
            const p = face.mapToItem(null, 0, 0);
            root.page.operatorTapped(Qt.rect(p.x, p.y, face.width, face.height), true);
        }
    }
    CheckoutSearchField {
        id: search
        Layout.fillWidth: true
        Layout.leftMargin: root.page.hasOperator ? 0 : 12
        dense: true
        hint: root.page.text.searchHintShort
        texts: root.page.text
        onTextEdited: root.page.searchEdited(text)
        onSubmitted: text => root.page.submitSearch(text)
        onScanPressed: root.page.scan()
        onClearPressed: root.page.clearSearch()
    }
    Item { implicitWidth: 2 }
    IconButton {
        objectName: "menuViewToggle"
        visible: root.page.fnb
        iconName: root.page.menuList ? "squares-four" : "list-bullets"
        tooltip: root.page.menuList ? root.page.text.cardView : root.page.text.listView
        onClicked: root.page.setMenuList(!root.page.menuList)
    }
    IconButton {
        objectName: "customItem"
        Layout.rightMargin: 6
        iconName: "plus"
        tooltip: root.page.text.customItem
        onClicked: root.page.addCustomItem()
    }
}
