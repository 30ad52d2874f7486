import QtQuick
import Varnoq.Ui

// Stands in for the catalog tab until its screen lands.
Rectangle {
    objectName: "catalogScreen"
    color: Theme.pageBackground
    EmptyState {
        anchors.fill: parent
        icon: "package"
        title: shell.strings.shellTabCatalog
    }
}
