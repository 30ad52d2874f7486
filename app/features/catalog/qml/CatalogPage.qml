import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// One category page of the catalogue: its rows (retail list or menu), or the
// empty catalogue's state with its actions, or "nothing matches".
Item {
    id: root

    required property QtObject screen
    property var pageId: null
    property int pageIndex: 0
    // The page's rows, made once its id is known.
    property QtObject model: null
    Component.onCompleted: model = screen.pageRows(pageId, root)
    readonly property int rowsCount: model ? model.count : 0
    readonly property bool current: screen.pager.selectedIndex === pageIndex
    // The page's scrolling list (the screen's floating button follows the
    // shown page's).
    readonly property Flickable rows: list

    ListView {
        id: list
        objectName: root.current ? "catalogList" : "catalogList_" + root.pageIndex
        anchors.fill: parent
        visible: root.rowsCount > 0
        clip: true
        model: root.model
        // A keystroke resets the rows: the rows drawn before are used again.
        reuseItems: true
        footer: Item { height: 88 }
        delegate: root.screen.fnb ? menuRow : productRow
        Component {
            id: productRow
            CatalogProductRow { width: list.width; page: root.screen; rowPrefix: root.current ? "catalogRow_" : "catalogRow_" + root.pageIndex + "_" }
        }
        Component {
            id: menuRow
            CatalogMenuRow { width: list.width; page: root.screen; rowPrefix: root.current ? "catalogRow_" : "catalogRow_" + root.pageIndex + "_" }
        }
    }
    EmptyState {
        readonly property QtObject s: root.screen
        objectName: root.current ? "catalogEmpty" : "catalogEmpty_" + root.pageIndex
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 320)
        visible: !s.loading && root.rowsCount === 0
        icon: s.errorText.length > 0 ? "warning"
            : s.catalogueEmpty ? (s.fnb ? "fork-knife" : "package") : "magnifying-glass-minus"
        title: s.errorText.length > 0 ? s.text.errorTitle
            : s.catalogueEmpty ? (s.fnb ? s.text.emptyMenuTitle : s.text.emptyProductsTitle)
            : (s.fnb ? s.text.noMenuMatch : s.text.noProductMatch)
        message: s.errorText.length > 0 ? s.errorText
            : s.catalogueEmpty ? (s.fnb ? s.text.emptyMenuBody : s.text.emptyProductsBody)
            : (s.fnb ? s.text.noMenuMatchBody : s.text.noProductMatchBody)
        action: ColumnLayout {
            visible: root.screen.catalogueEmpty && root.screen.errorText.length === 0
            spacing: 4
            FilledButton {
                objectName: root.current ? "emptyAddProduct" : "emptyAddProduct_" + root.pageIndex
                Layout.alignment: Qt.AlignHCenter
                iconName: "plus"
                text: root.screen.fnb ? root.screen.text.addMenu : root.screen.text.addProduct
                onClicked: root.screen.addProduct()
            }
            TextButton {
                Layout.alignment: Qt.AlignHCenter
                text: root.screen.text.import
                onClicked: root.screen.importFromFile()
            }
        }
    }
}
