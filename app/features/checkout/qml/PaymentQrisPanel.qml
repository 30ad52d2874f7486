import QtQuick
import Varnoq.Ui

// The shop's QRIS code carrying the amount due, with the amount and a hint.
Column {
    id: root

    property string payload
    property string amountText
    property string hint

    width: Math.min(320, parent ? parent.width : 320)
    spacing: 10

    QrCodeView {
        objectName: "qrisCode"
        anchors.horizontalCenter: parent.horizontalCenter
        value: root.payload
        size: 220
        width: 220
        height: 220
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: root.amountText
        font: Theme.font(Theme.TitleMedium, { weight: 600 })
        color: Theme.colors.onSurface
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: root.hint
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
}
