import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The scanner route's upper panel: there is no camera; codes come from the
// field or a USB scanner.
ColumnLayout {
    id: root

    property string title
    property string hint

    spacing: 8
    VarnoqIcon {
        Layout.alignment: Qt.AlignHCenter
        icon: "camera-slash"
        size: 40
        color: Theme.alpha("white", 0.7)
    }
    Text {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: root.title
        color: "white"
        font: Theme.font(Theme.TitleMedium, { weight: 600 })
        wrapMode: Text.Wrap
    }
    Text {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: root.hint
        color: Theme.alpha("white", 0.7)
        font: Theme.bodyMedium
        wrapMode: Text.Wrap
    }
}
