import QtQuick
import QtQuick.Layouts
import Varnoq.Ui
import "qrc:/varnoq/features/catalog/qml"

// The product side of the checkout: the header, the category chips and one
// page of products per category, swiped sideways.
Item {
    id: root

    required property QtObject page
    property bool compact: false
    property bool wide: true
    readonly property Item header: headerLoader.item
    signal searchFieldReady(Item field)

    Component {
        id: regularHeader
        CheckoutHeader { page: root.page }
    }
    Component {
        id: compactHeader
        CheckoutCompactHeader { page: root.page }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Loader {
            id: headerLoader
            objectName: "checkoutHeader"
            Layout.fillWidth: true
            Layout.topMargin: root.compact ? 8 : 16
            Layout.bottomMargin: root.compact ? 4 : 8
            sourceComponent: root.compact ? compactHeader : regularHeader
            onLoaded: root.searchFieldReady(item.searchField)
        }
        CategoryBar {
            objectName: "categoryBar"
            Layout.fillWidth: true
            Layout.preferredHeight: root.page.chipBarShown ? implicitHeight : 0
            visible: root.page.chipBarShown
            barState: root.page.categoryBar
            pager: root.page.pager
        }
        Item { Layout.preferredHeight: 8 }
        CategoryPages {
            objectName: "productPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            pager: root.page.pager
            page: Component {
                CheckoutCataloguePage {
                    screen: root.page
                    bottomInset: root.wide ? 20 : (root.page.cartEmpty ? 12 : 96)
                }
            }
        }
    }
}
