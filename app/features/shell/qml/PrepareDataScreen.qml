import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The first data pull after joining a store, until its own screen lands.
Rectangle {
    objectName: "prepareDataScreen"
    color: Theme.pageBackground
    EmptyState {
        anchors.fill: parent
        icon: "download-simple"
        title: shell.strings.syncPreparingLabel
        message: shell.strings.syncPreparingBody
    }
}
