import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The receive or count tab's main view: the search field (Enter adds a
// product by its exact barcode) above the tracked products.
ColumnLayout {
    id: root

    required property QtObject page
    property string mode: "incoming"
    property real bottomPadding: 12
    readonly property var t: page.text

    spacing: 0

    Connections {
        target: root.page
        function onSearchCleared() { search.text = ""; }
    }

    AppTextField {
        id: search
        objectName: "stockSearch"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 8
        placeholderText: activeFocus || text.length > 0 ? "" : root.t.stockSearchHint
        leftPadding: settings.contentPadding + 28
        rightPadding: settings.contentPadding + actions.width
        inputMethodHints: Qt.ImhNoPredictiveText
        onTextEdited: root.page.setQuery(text)
        onAccepted: {
            if (root.page.submitSearch(text))
                text = "";
        }
        VarnoqIcon {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            icon: "magnifying-glass"
            size: 20
            color: Theme.colors.onSurfaceVariant
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            IconButton {
                objectName: "stockScan"
                visible: root.page.scannerAvailable
                iconName: "qr-code"
                tooltip: root.t.stockScan
                onClicked: root.page.scan()
            }
            IconButton {
                objectName: "stockNewProduct"
                visible: root.page.wizardAvailable
                iconName: "plus-square"
                tooltip: root.t.stockNewProduct
                onClicked: root.page.createProduct()
            }
            IconButton {
                objectName: "stockClearSearch"
                visible: root.page.query.length > 0
                iconName: "x"
                tooltip: root.t.stockClearSearch
                onClicked: {
                    search.text = "";
                    root.page.setQuery("");
                }
            }
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        EmptyState {
            anchors.centerIn: parent
            visible: root.page.productState === "empty"
            icon: "package"
            title: root.t.stockNoProductsTitle
            message: root.t.stockNoProductsMessage
        }

        StockNoMatchRow {
            objectName: "stockNoMatch"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 20
            visible: root.page.productState === "nomatch"
            title: root.page.noMatchText
            subtitle: root.t.stockNoMatchHint
            enabled: root.page.wizardAvailable
            onTapped: root.page.createProduct()
        }

        ListView {
            id: list
            objectName: "stockProducts"
            anchors.fill: parent
            visible: root.page.productState === "list"
            clip: true
            model: root.page.products
            boundsBehavior: Flickable.StopAtBounds
            footer: Item { width: 1; height: root.bottomPadding }
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: tile
                required property int index
                required property string key
                required property string name
                required property string barcode
                required property int stock
                required property bool active
                required property var marker
                required property string stockText
                readonly property bool marked: marker >= 0

                width: ListView.view.width
                height: draftTile.implicitHeight + 1
                objectName: "stockProduct_" + key

                CatalogDraftTile {
                    id: draftTile
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    entry: ({ product: { name: tile.name, active: tile.active, barcode: tile.barcode }, stock: tile.stock })
                    warnWhenZero: root.mode === "opname"
                    subtitle: tile.stockText
                    onTap: if (!(root.mode === "opname" && tile.marked)) root.page.addProduct(tile.key)
                    trailing: Row {
                        spacing: 6
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: tile.marked
                            text: root.mode === "opname" ? root.t.opnameCountedLabel + " " + tile.marker : "+" + tile.marker
                            font: root.mode === "opname" ? Theme.bodyMedium : Theme.font(Theme.TitleSmall, { weight: 700 })
                            color: root.mode === "opname" ? Theme.colors.onSurfaceVariant : Theme.colors.primary
                        }
                        VarnoqIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !tile.marked || root.mode === "opname"
                            size: 20
                            icon: tile.marked ? "check-circle" : tile.stock < 0 ? "warning-circle" : "plus-circle"
                            color: tile.marked ? Theme.colors.primary
                                 : tile.stock < 0 ? Theme.colors.error : Theme.colors.onSurfaceVariant
                        }
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    height: 1
                    color: Theme.hairline
                    visible: tile.index < list.count - 1
                }
            }
        }
    }
}
