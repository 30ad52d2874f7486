import QtQuick
import Varnoq.Ui

// The full page "CatalogueImport": runs the import flow over the page that
// opened it (the flow's sheets and the review page lie over the window) and
// emits closed() when the flow has ended.
Item {
    id: root

    signal closed()

    readonly property QtObject page: shell.createController("CatalogueImport", root)

    Connections {
        target: root.page
        function onFinished() { root.closed(); }
    }

    Component.onCompleted: Qt.callLater(() => {
        if (root.page)
            root.page.run();
        else
            root.closed();
    })
}
