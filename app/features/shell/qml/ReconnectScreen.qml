import QtQuick
import Varnoq.Ui

// The screen of a till that was cut off from its store, until the
// reconnect flow lands.
Rectangle {
    objectName: "reconnectScreen"
    color: Theme.pageBackground
    EmptyState {
        anchors.fill: parent
        icon: "cloud-slash"
        title: shell.strings.syncFailedLabel
        message: shell.strings.errorTillRevoked
    }
}
