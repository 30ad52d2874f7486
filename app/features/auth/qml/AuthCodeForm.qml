import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The e-mail code stage of the account form.
Column {
    id: root

    property var form
    readonly property var t: form.text

    spacing: 12

    Text {
        width: parent.width
        text: root.form.codeSentText
        font: Theme.bodyMedium
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "authDevCode"
        visible: root.form.devCodeText.length > 0
        width: parent.width
        text: root.form.devCodeText
        font: Theme.font(Theme.BodyMedium, { weight: 600 })
        color: Theme.colors.primary
    }
    OtpCodeField {
        id: code
        objectName: "authCode"
        width: parent.width
        controller: root.form.codeField
        label: root.t.code
        enabled: !root.form.busy
        hasError: root.form.codeError.length > 0
        onSubmitted: {
            if (!root.form.busy) root.form.verifyEmail();
        }
        Component.onCompleted: Qt.callLater(() => code.takeFocus())
    }
    Text {
        objectName: "authCodeError"
        visible: root.form.codeError.length > 0
        width: parent.width
        text: root.form.codeError
        font: Theme.bodySmall
        color: Theme.colors.error
        wrapMode: Text.Wrap
    }
    AuthFailureLine {
        objectName: "authCodeFailure"
        visible: !root.form.externalPrimary && root.form.failure.length > 0
        text: root.form.failure
    }
    FilledButton {
        objectName: "authVerify"
        visible: !root.form.externalPrimary
        width: parent.width
        text: root.form.buttonText
        enabled: !root.form.busy
        onClicked: root.form.submit()
    }
    Item {
        width: parent.width
        height: Math.max(resend.implicitHeight, change.implicitHeight)
        TextButton {
            id: resend
            objectName: "authResend"
            anchors.left: parent.left
            text: root.form.resendLabel
            enabled: root.form.canResend
            onClicked: root.form.sendCode()
        }
        TextButton {
            id: change
            objectName: "authChangeEmail"
            anchors.right: parent.right
            text: root.t.changeEmail
            enabled: !root.form.busy
            onClicked: root.form.changeEmail()
        }
    }
}
