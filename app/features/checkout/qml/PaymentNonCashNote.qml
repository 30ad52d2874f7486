import QtQuick
import Varnoq.Ui

// Non-cash without a QR code: a reminder to wait for the confirmation of
// the card terminal or the bank app.
Column {
    id: root

    property string title
    property string body

    width: Math.min(320, parent ? parent.width : 320)
    spacing: 8
    topPadding: 24

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 120
        height: 120
        radius: 60
        color: Theme.alpha(Theme.colors.primary, 0.1)
        VarnoqIcon {
            anchors.centerIn: parent
            icon: "seal-check"
            size: 64
            color: Theme.colors.primary
        }
    }
    Item { width: 1; height: 8 }
    Text {
        objectName: "nonCashTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: root.title
        font: Theme.font(Theme.TitleSmall, { weight: 600 })
        color: Theme.colors.onSurface
        wrapMode: Text.Wrap
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: root.body
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
}
