import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The wizard as a full page over the screen that opens it (narrow
// catalogue, stock screens): open(initialCategoryId) or openWith(options);
// finished(productId) tells the id, or "" when the person left.
Rectangle {
    id: root

    property QtObject catalog: null
    property var options: ({})
    signal finished(string productId)
    signal closed()

    objectName: "productWizardPage"
    visible: loader.active
    color: Theme.pageBackground

    function open(initialCategoryId) { openWith({ initialCategoryId: initialCategoryId }) }
    function openWith(options) {
        root.options = Object.assign({ embedded: false }, options || {})
        loader.active = true
    }
    function finish(id) {
        loader.active = false
        root.finished(id)
        root.closed()
    }

    MouseArea { anchors.fill: parent; enabled: root.visible }
    Loader {
        id: loader
        active: false
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: Theme.isWideLayout(root.width) ? Math.min(640, root.width) : root.width
        sourceComponent: ProductWizardPane {
            id: wizardOwner
            catalog: root.catalog
            controller: root.catalog.createWizard(wizardOwner, root.options)
            onCreated: id => root.finish(id)
            onClosed: root.finish("")
        }
    }
}
