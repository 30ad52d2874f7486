import QtQuick
import Varnoq.Ui

// Stands in for the summary tab until its screen lands.
Rectangle {
    objectName: "summaryScreen"
    color: Theme.pageBackground
    EmptyState {
        anchors.fill: parent
        icon: "chart-line-up"
        title: shell.strings.shellTabSummary
    }
}
