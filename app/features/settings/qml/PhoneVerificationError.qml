import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// A failure of the phone verification, in the error colours.
Rectangle {
    id: root
    property string message

    radius: 12
    color: Theme.colors.errorContainer
    implicitHeight: row.implicitHeight + 24

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        VarnoqIcon {
            icon: "warning"
            size: 20
            color: Theme.colors.onErrorContainer
            Layout.alignment: Qt.AlignTop
        }
        Text {
            Layout.fillWidth: true
            text: root.message
            font: Theme.bodyMedium
            color: Theme.colors.onErrorContainer
            wrapMode: Text.Wrap
        }
    }
}
