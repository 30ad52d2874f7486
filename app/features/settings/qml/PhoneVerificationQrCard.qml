import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The WhatsApp link as a QR code, with a caption under it.
Rectangle {
    id: root
    property string link
    property string caption

    radius: 16
    color: Theme.colors.surfaceContainerLow
    border.width: 1
    border.color: Theme.hairline
    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 184
            implicitHeight: 184
            radius: 16
            color: "white"
            QrCodeView {
                objectName: "phoneQr"
                anchors.centerIn: parent
                size: 168
                value: root.link
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.hairline
        }
        Text {
            Layout.fillWidth: true
            text: root.caption
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
