import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// "Menunggu pesan WhatsApp…" with the resend button and its countdown.
RowLayout {
    id: root
    property string label
    property bool resendEnabled
    signal resend()

    spacing: 10
    BusyIndicator {
        implicitWidth: 20
        implicitHeight: 20
        running: true
    }
    Text {
        Layout.fillWidth: true
        text: shell.strings.phoneWaiting
        font: Theme.bodyMedium
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    TextButton {
        objectName: "phoneResend"
        text: root.label
        enabled: root.resendEnabled
        onClicked: root.resend()
    }
}
