import QtQuick
import Varnoq.Ui

// Stands in for the session page until PIN sign-in lands: it covers the
// shell while the till is locked; opened on request it closes again.
Rectangle {
    id: root
    objectName: "sessionScreen"
    signal resume()
    color: Theme.pageBackground

    MouseArea { anchors.fill: parent }
    EmptyState {
        anchors.fill: parent
        icon: "lock-key"
        title: shell.strings.shellSessionTooltip
    }
    IconButton {
        objectName: "sessionClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        iconName: "x"
        onClicked: root.resume()
    }
}
