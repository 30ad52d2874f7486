import QtQuick
import Varnoq.Ui

// Stands in for the history tab until its screen lands.
Rectangle {
    objectName: "historyScreen"
    color: Theme.pageBackground
    EmptyState {
        anchors.fill: parent
        icon: "receipt"
        title: shell.strings.shellTabHistory
    }
}
