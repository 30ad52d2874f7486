import QtQuick
import Varnoq.Ui

// Stands in for the settings tab until its screen lands.
Rectangle {
    objectName: "settingsScreen"
    color: Theme.pageBackground
    EmptyState {
        anchors.fill: parent
        icon: "gear"
        title: shell.strings.shellTabSettings
    }
}
