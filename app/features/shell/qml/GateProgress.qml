import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The gate while the store's first entries are still being read.
Rectangle {
    objectName: "gateProgress"
    color: Theme.pageBackground
    BusyIndicator {
        anchors.centerIn: parent
        running: true
        palette.dark: Theme.colors.primary
    }
}
