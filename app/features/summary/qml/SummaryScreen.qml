import QtQuick
import Varnoq.Ui

// The summary tab: the report of one period over its controller.
Item {
    id: root
    objectName: "summaryScreen"

    readonly property QtObject page: shell.createController("SummaryScreen", root)

    SummaryView {
        anchors.fill: parent
        page: root.page
    }
}
