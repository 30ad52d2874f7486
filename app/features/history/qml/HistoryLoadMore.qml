import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The end of a list with more sales: a spinner while loading, else the button.
Item {
    id: root

    property bool loading: false
    property string label
    signal pressed()

    implicitHeight: 56

    BusyIndicator {
        anchors.centerIn: parent
        width: 24; height: 24
        visible: root.loading
        running: visible
    }
    TextButton {
        objectName: "historyLoadMore"
        anchors.centerIn: parent
        visible: !root.loading
        text: root.label
        onClicked: root.pressed()
    }
}
