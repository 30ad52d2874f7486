import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// "Verifikasi nomor WhatsApp": the request, the prepared message with its QR
// code and the wait for it, or the development shortcut.
Item {
    id: root

    property var controller
    property var sheet
    readonly property var t: shell.strings

    implicitWidth: 480
    implicitHeight: header.implicitHeight + Math.min(body.implicitHeight + 32, 620)

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result); }
    }
    Component.onCompleted: Qt.callLater(() => root.controller.start())

    PaneHeader {
        id: header
        width: parent.width
        title: root.t.phoneTitle
        subtitle: root.controller.phone
        closable: true
        onClose: if (root.sheet) root.sheet.done(undefined)
    }
    Flickable {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: body.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: body
            x: 20
            y: 8
            width: parent.width - 40
            spacing: 14

            // Without a result: the request.
            BusyIndicator {
                visible: !root.controller.hasResult && root.controller.busy
                running: visible
                Layout.alignment: Qt.AlignHCenter
            }
            PhoneVerificationError {
                objectName: "phoneError"
                visible: root.controller.error.length > 0
                Layout.fillWidth: true
                message: root.controller.error
            }
            FilledButton {
                objectName: "phoneRetry"
                visible: !root.controller.hasResult && !root.controller.busy
                text: root.t.phoneRetry
                onClicked: root.controller.request()
            }

            // The prepared message.
            Text {
                visible: root.controller.hasResult && !root.controller.demo
                Layout.fillWidth: true
                text: root.t.phoneScanIntro
                font: Theme.bodyMedium
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            PhoneVerificationQrCard {
                visible: root.controller.hasResult && !root.controller.demo && root.controller.waLink.length > 0
                Layout.fillWidth: true
                link: root.controller.waLink
                caption: root.t.phoneQrCaption
            }
            PhoneVerificationMessageCard {
                visible: root.controller.hasResult && !root.controller.demo
                Layout.fillWidth: true
                number: root.controller.sendToLine
                message: root.controller.waMessage
            }
            PhoneVerificationWaitingRow {
                visible: root.controller.hasResult && !root.controller.demo
                Layout.fillWidth: true
                label: root.controller.resendLabel
                resendEnabled: root.controller.resendEnabled
                onResend: root.controller.request()
            }

            // The development shortcut.
            Text {
                visible: root.controller.demo
                Layout.fillWidth: true
                text: root.t.phoneDemoIntro
                font: Theme.bodyMedium
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            FilledButton {
                objectName: "phoneDemoConfirm"
                visible: root.controller.demo
                text: root.controller.busy ? root.t.authBusy : root.t.phoneDemoConfirm
                enabled: !root.controller.busy
                onClicked: root.controller.confirmDemo()
            }
        }
    }
}
