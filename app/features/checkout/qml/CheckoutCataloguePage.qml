import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// One category page: the loading placeholder, an empty or error state, the
// retail product list, or the food-and-beverage menu as cards or rows.
Item {
    id: root

    required property QtObject screen
    property var pageId: null
    property int pageIndex: 0
    property real bottomInset: 20
    // The page's rows, made once its id is known.
    property QtObject model: null
    Component.onCompleted: model = screen.catalogue.pageModel(pageId, root)
    readonly property string pageState: model ? model.state : "loading"
    readonly property bool fnb: screen.fnb
    readonly property bool asList: !fnb || screen.menuList
    // One grid card: 92 px of picture and 80 px of text, scaled with the text.
    readonly property real cardExtent: 92 + 80 * Theme.textScale

    MotionReveal {
        anchors.fill: parent
        implicitWidth: 0
        implicitHeight: 0
        revealKey: (root.model ? root.model.revealKey : "loading") + (root.asList ? "-list" : "-grid")

        MenuSkeleton {
            anchors.fill: parent
            visible: root.pageState === "loading"
            list: root.asList
            bottomInset: root.bottomInset
        }
        EmptyState {
            objectName: "productsEmpty"
            anchors.centerIn: parent
            width: Math.min(parent.width - 40, 320)
            visible: root.pageState !== "loading" && root.pageState !== "list"
            icon: root.model ? root.model.emptyIcon : ""
            title: root.model ? root.model.emptyTitle : ""
            message: root.model ? root.model.emptyMessage : ""
            action: [
                OutlinedButton {
                    objectName: "openCatalogue"
                    visible: !!root.model && root.model.offerCatalogue
                    iconName: "plus"
                    text: root.screen.text.openCatalogue
                    onClicked: root.screen.openCatalogue()
                }
            ]
        }
        ListView {
            id: list
            objectName: "productList"
            anchors.fill: parent
            visible: root.pageState === "list" && root.asList
            model: visible ? root.model : null
            clip: true
            bottomMargin: root.bottomInset
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: root.fnb ? menuRow : productRow
        }
        GridView {
            id: grid
            objectName: "menuGrid"
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 10
            visible: root.pageState === "list" && !root.asList
            model: visible ? root.model : null
            clip: true
            readonly property int columns: Math.max(1, Math.ceil((width) / 210))
            cellWidth: width / columns
            cellHeight: root.cardExtent + 10
            bottomMargin: root.bottomInset
            boundsBehavior: Flickable.StopAtBounds
            delegate: Item {
                required property var model
                required property int index
                width: grid.cellWidth
                height: grid.cellHeight
                MenuCard {
                    objectName: "menuCard_" + parent.model.name
                    width: parent.width - 10
                    height: root.cardExtent
                    name: parent.model.name
                    priceText: parent.model.priceText
                    monogram: parent.model.monogram
                    soldOut: parent.model.soldOut
                    inCart: parent.model.inCart
                    soldOutText: root.screen.text.soldOut
                    onTapped: root.screen.add(parent.model.productId)
                }
            }
        }
    }

    // Another list of products starts from its first row, as after a reset.
    Connections {
        target: root.model
        function onRowsReplaced() {
            list.positionViewAtBeginning()
            grid.positionViewAtBeginning()
        }
    }

    Component {
        id: productRow
        ProductListRow {
            required property var model
            objectName: "product_" + model.name
            width: ListView.view ? ListView.view.width : 0
            title: model.name
            trailingText: model.priceText
            stockText: model.stockText
            stockLow: model.stockLow
            inCart: model.inCart
            inCartText: model.inCartText
            onTapped: root.screen.add(model.productId)
        }
    }
    Component {
        id: menuRow
        MenuListTile {
            required property var model
            objectName: "menuRow_" + model.name
            width: ListView.view ? ListView.view.width : 0
            title: model.name
            trailingText: model.priceText
            monogram: model.monogram
            soldOut: model.soldOut
            inCart: model.inCart
            categoryName: model.categoryName
            soldOutText: root.screen.text.soldOut
            onTapped: root.screen.add(model.productId)
        }
    }
}
