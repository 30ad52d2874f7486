import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui
import "qrc:/varnoq/features/scanner/qml/Scanner.js" as Scanner

// The catalogue tab: the product list (retail) or the menu (food and
// beverage) with, on a wide window, a side pane for the wizard, the category
// manager, the selected product or a hint. Every rule is in the controller.
Rectangle {
    id: root

    property QtObject catalog: shell.createController("CatalogControllers", root)
    readonly property QtObject page: catalog ? catalog.createScreen(root) : null
    readonly property bool wide: Theme.isWideLayout(width)
    readonly property bool compact: Theme.isCompactHeader(width, height)
    readonly property real paneWidth: Theme.detailPaneWidth(width)
    property string openPageName: ""
    // The list of the category page shown now.
    property Flickable shownList: null

    objectName: "catalogScreen"
    color: Theme.pageBackground

    Binding { target: root.page; property: "wide"; value: root.wide }
    Binding { target: root.page; property: "routeCurrent"; value: root.openPageName.length === 0 && !sheetOpen }
    property bool sheetOpen: false

    Connections {
        target: root.page
        function onOpenDetailSheet(productId) { root.openSheet(detailSheet, { productId: productId }) }
        function onOpenCategorySheet() { root.openSheet(categorySheet, {}) }
        function onOpenWizardPage(categoryId) { wizardPage.open(categoryId) }
        function onScanRequested() { root.scan() }
        function onScanMiss(code) { Scanner.showScanMiss(root, code) }
        function onPageRequested(name) { root.openPageName = name }
    }

    function openSheet(component, properties) {
        root.sheetOpen = true
        Overlays.showAppSheet(root, component, properties).then(() => { root.sheetOpen = false })
    }
    // The scanner route for one code; a code brings its product forward.
    function scan() {
        Scanner.scanBarcode(root).then(code => { if (code && root.page) root.page.scanned(code) })
    }

    // --- the list or menu pane ---------------------------------------------
    Item {
        id: listPane
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: root.page && root.page.showSidePane ? root.width - root.paneWidth : root.width

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // Header: title and actions, or one compact row.
            PageHeader {
                visible: !root.compact
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 16
                title: root.page ? root.page.title : ""
                subtitle: root.page ? root.page.subtitle : ""
                actions: [
                    IconButton { objectName: "catalogImport"; iconName: "upload-simple"; tooltip: root.page.text.import; onClicked: root.page.importFromFile() },
                    IconButton { objectName: "catalogIncoming"; visible: root.page.showStockActions; iconName: "truck"; tooltip: root.page.text.incoming; onClicked: root.page.openIncoming() },
                    IconButton { objectName: "catalogOpname"; visible: root.page.showStockActions; iconName: "list-checks"; tooltip: root.page.text.opname; onClicked: root.page.openOpname() },
                    IconButton { objectName: "catalogCategories"; iconName: "tag"; tooltip: root.page.text.manageCategories; onClicked: root.page.manageCategories() }
                ]
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 12
                Layout.topMargin: root.compact ? 12 : 8
                spacing: 4
                CatalogSearchField {
                    id: search
                    page: root.page
                    Layout.fillWidth: true
                }
                IconButton {
                    objectName: "catalogFilter"
                    visible: !root.page.fnb
                    iconName: "funnel"
                    tooltip: root.page.text.filter
                    onClicked: root.compact ? root.openSheet(filterSheet, {}) : filterMenu.open()
                    Rectangle {
                        visible: root.page.stockFilter !== 0
                        width: 8; height: 8; radius: 4
                        color: Theme.colors.primary
                        anchors.right: parent.right; anchors.top: parent.top; anchors.margins: 8
                    }
                    Menu {
                        id: filterMenu
                        y: parent.height
                        Repeater {
                            model: root.page.filterOptions
                            MenuItem {
                                required property var modelData
                                text: (modelData.selected ? "✓  " : "    ") + modelData.label
                                onTriggered: root.page.stockFilter = modelData.index
                            }
                        }
                    }
                }
                IconButton {
                    objectName: "catalogSort"
                    visible: !root.page.fnb && !root.compact
                    iconName: "sort-ascending"
                    tooltip: root.page.sortTooltip
                    onClicked: sortMenu.open()
                    Menu {
                        id: sortMenu
                        y: parent.height
                        Repeater {
                            model: root.page.sortOptions
                            MenuItem {
                                required property var modelData
                                text: (modelData.selected ? "✓  " : "    ") + modelData.label
                                onTriggered: root.page.stockSort = modelData.index
                            }
                        }
                    }
                }
                IconButton {
                    objectName: "catalogActions"
                    visible: root.compact
                    iconName: "dots-three-vertical"
                    tooltip: root.page.text.actions
                    onClicked: root.openSheet(actionSheet, {})
                }
            }

            // Category chips (not for an empty catalogue), then one page per
            // category, swiped sideways.
            CategoryBar {
                objectName: "categoryBar"
                Layout.fillWidth: true
                Layout.topMargin: root.page.chipBarShown ? 6 : 0
                Layout.preferredHeight: root.page.chipBarShown ? implicitHeight : 0
                visible: root.page.chipBarShown
                barState: root.page.categoryBar
                pager: root.page.pager
            }
            Item { Layout.preferredHeight: 8; visible: root.page.chipBarShown }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                CategoryPages {
                    objectName: "catalogPages"
                    anchors.fill: parent
                    visible: root.page && !root.page.loading
                    pager: root.page.pager
                    page: Component {
                        CatalogPage {
                            id: categoryPage
                            screen: root.page
                            onCurrentChanged: if (current) root.shownList = categoryPage.rows
                            Component.onCompleted: if (current) root.shownList = categoryPage.rows
                        }
                    }
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    running: root.page && root.page.loading
                    visible: running
                }
            }
        }

        // The product list's button slides away while the list scrolls
        // down and returns when it scrolls up; the menu's stays in place.
        ScrollAwayFab {
            objectName: "catalogFabHolder"
            anchors.fill: parent
            flickable: root.page && !root.page.fnb ? root.shownList : null
            fab: FilledButton {
                id: fab
                objectName: "catalogFab"
                visible: root.page && !root.page.catalogueEmpty
                iconName: "plus"
                text: root.page.fnb ? root.page.text.addMenu : root.page.text.addProduct
                onClicked: root.page.addProduct()
            }
        }
    }

    // --- the side pane -----------------------------------------------------
    Rectangle {
        id: side
        objectName: "catalogSidePane"
        visible: root.page && root.page.showSidePane
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: root.paneWidth
        color: Theme.colors.surface
        Rectangle { width: 1; anchors.left: parent.left; anchors.top: parent.top; anchors.bottom: parent.bottom; color: Theme.hairline }

        Loader {
            anchors.fill: parent
            anchors.leftMargin: 1
            active: side.visible
            sourceComponent: root.page.sidePane === "wizard" ? wizardPane
                : root.page.sidePane === "categories" ? managerPane
                : root.page.sidePane === "detail" ? detailPane : hintPane
        }
    }
    Component {
        id: wizardPane
        ProductWizardPane {
            id: owner1
            catalog: root.catalog
            controller: root.catalog.createWizard(owner1, { embedded: true, initialCategoryId: root.page.wizardCategoryId })
            onCreated: id => root.page.wizardCreated(id)
            onClosed: root.page.wizardClosed()
        }
    }
    Component {
        id: managerPane
        CategoryManagerPane {
            id: owner2
            catalog: root.catalog
            controller: root.catalog.createCategoryManager(owner2, true)
            onClosed: root.page.categoriesClosed()
        }
    }
    Component {
        id: detailPane
        ProductDetailPane {
            catalog: root.catalog
            productId: root.page.selectedProductId
        }
    }
    Component {
        id: hintPane
        Item {
            EmptyState {
                anchors.centerIn: parent
                width: Math.min(parent.width - 40, 320)
                icon: root.page.fnb ? "fork-knife" : "package"
                title: root.page.fnb ? root.page.text.pickMenuTitle : root.page.text.pickProductTitle
                message: root.page.fnb ? root.page.text.pickMenuBody : root.page.text.pickProductBody
            }
        }
    }

    // --- sheets of the narrow layout ----------------------------------------
    Component {
        id: detailSheet
        ProductDetailPane {
            id: detailInSheet
            property var sheet: null
            catalog: root.catalog
            // The pane holds no input of its own: it takes the focus, so that
            // Escape reaches the sheet, which closes on it.
            Connections {
                target: detailInSheet.sheet
                function onOpened() { detailInSheet.forceActiveFocus() }
            }
        }
    }
    Component {
        id: categorySheet
        CategoryManagerPane {
            id: owner3
            property var sheet: null
            catalog: root.catalog
            controller: root.catalog.createCategoryManager(owner3, false)
            implicitHeight: root.height * 0.7
            onClosed: if (sheet) sheet.done(undefined)
        }
    }
    Component {
        id: filterSheet
        CatalogFilterSheet { page: root.page }
    }
    Component {
        id: actionSheet
        CatalogActionSheet { page: root.page }
    }

    // --- full pages -----------------------------------------------------------
    ProductWizardPage {
        id: wizardPage
        anchors.fill: parent
        z: 20
        catalog: root.catalog
        onFinished: id => root.page.wizardPageClosed(id)
    }
    Loader {
        id: pageLoader
        objectName: "catalogPageLoader"
        anchors.fill: parent
        z: 30
        // The page's address, not the Loader's own source (which the Loader
        // clears when it goes inactive: a binding loop).
        readonly property url pageUrl: root.openPageName.length > 0 ? shell.screenUrl(root.openPageName) : ""
        active: pageUrl.toString().length > 0
        source: pageUrl
        Connections {
            target: pageLoader.item
            ignoreUnknownSignals: true
            function onClosed() { root.openPageName = "" }
        }
    }
}
