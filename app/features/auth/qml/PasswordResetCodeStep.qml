import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The second step of the password reset: the code, then the new password.
Column {
    id: root

    property var page
    readonly property var t: page.text

    spacing: 12

    Text {
        width: parent.width
        text: root.page.sentText
        font: Theme.bodyMedium
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "resetDevCode"
        visible: root.page.devCodeText.length > 0
        width: parent.width
        text: root.page.devCodeText
        font: Theme.font(Theme.BodyMedium, { weight: 600 })
        color: Theme.colors.primary
    }
    OtpCodeField {
        id: code
        objectName: "resetCode"
        width: parent.width
        controller: root.page.codeField
        label: root.t.code
        enabled: !root.page.busy
        hasError: root.page.codeError.length > 0
        onSubmitted: {
            if (!root.page.busy) root.page.reset();
        }
        Component.onCompleted: Qt.callLater(() => code.takeFocus())
    }
    AuthFailureLine {
        objectName: "resetCodeError"
        visible: root.page.codeError.length > 0
        text: root.page.codeError
    }

    Column {
        visible: root.page.codeComplete
        width: parent.width
        spacing: 12
        Text {
            width: parent.width
            text: root.t.newPasswordIntro
            font: Theme.bodyMedium
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        AppTextField {
            id: password
            objectName: "resetNewPassword"
            width: parent.width
            label: root.t.newPassword
            placeholderText: activeFocus ? root.t.passwordHint : root.t.newPassword
            echoMode: root.page.obscured ? TextInput.Password : TextInput.Normal
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            rightPadding: 52
            text: root.page.newPassword
            onTextEdited: root.page.newPassword = text
            onAccepted: {
                if (!root.page.busy) root.page.reset();
            }
            onVisibleChanged: if (visible) Qt.callLater(() => password.forceActiveFocus())
            PasswordToggle {
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                obscured: root.page.obscured
                texts: root.t
                onClicked: root.page.obscured = !root.page.obscured
            }
        }
        AuthFailureLine {
            objectName: "resetError"
            visible: root.page.resetError.length > 0
            text: root.page.resetError
        }
        FilledButton {
            objectName: "resetSave"
            width: parent.width
            text: root.page.busy ? root.t.busy : root.t.save
            enabled: !root.page.busy
            onClicked: root.page.reset()
        }
    }
    FilledButton {
        objectName: "resetNext"
        visible: !root.page.codeComplete
        width: parent.width
        text: root.t.next
        enabled: !root.page.busy
        onClicked: root.page.proceed()
    }
    // A failed "Kirim ulang" says why here too.
    AuthFailureLine {
        objectName: "resetResendError"
        visible: root.page.requestError.length > 0
        text: root.page.requestError
    }
    Item {
        width: parent.width
        height: Math.max(resend.implicitHeight, change.implicitHeight)
        TextButton {
            id: resend
            objectName: "resetResend"
            anchors.left: parent.left
            text: root.page.resendLabel
            enabled: root.page.canResend
            onClicked: root.page.request()
        }
        TextButton {
            id: change
            objectName: "resetChangeEmail"
            anchors.right: parent.right
            text: root.t.changeEmail
            enabled: !root.page.busy
            onClicked: root.page.changeEmail()
        }
    }
}
