import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The credentials stage of the account form: e-mail, password, and in
// register mode the WhatsApp number.
Column {
    id: root

    property var form
    readonly property var t: form.text

    spacing: 12

    function focusField(name) {
        if (name === "email") email.forceActiveFocus();
        else if (name === "password") password.forceActiveFocus();
        else if (name === "phone") phone.forceActiveFocus();
    }

    Column {
        width: parent.width
        spacing: 4
        AppTextField {
            id: email
            objectName: "authEmail"
            width: parent.width
            label: root.t.email
            placeholderText: activeFocus ? root.t.emailHint : root.t.email
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            focus: true
            text: root.form.email
            onTextEdited: root.form.email = text
            Keys.onReturnPressed: password.forceActiveFocus()
            Keys.onEnterPressed: password.forceActiveFocus()
            Component.onCompleted: Qt.callLater(() => email.forceActiveFocus())
        }
        Text {
            visible: root.form.emailError.length > 0
            width: parent.width
            text: root.form.emailError
            font: Theme.bodySmall
            color: Theme.colors.error
            wrapMode: Text.Wrap
        }
    }

    Column {
        width: parent.width
        spacing: 4
        AppTextField {
            id: password
            objectName: "authPassword"
            width: parent.width
            label: root.t.password
            placeholderText: activeFocus ? root.t.passwordHint : root.t.password
            echoMode: root.form.obscured ? TextInput.Password : TextInput.Normal
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            maximumLength: 200
            rightPadding: 52
            text: root.form.password
            onTextEdited: root.form.password = text
            onAccepted: {
                if (!root.form.busy) root.form.submit();
            }
            PasswordToggle {
                objectName: "authPasswordToggle"
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                obscured: root.form.obscured
                texts: root.t
                onClicked: root.form.obscured = !root.form.obscured
            }
        }
        Text {
            visible: root.form.passwordError.length > 0
            width: parent.width
            text: root.form.passwordError
            font: Theme.bodySmall
            color: Theme.colors.error
            wrapMode: Text.Wrap
        }
    }

    Item {
        visible: root.form.loginMode
        width: parent.width
        height: forgot.implicitHeight
        TextButton {
            id: forgot
            objectName: "authForgot"
            anchors.right: parent.right
            text: root.t.forgotPassword
            enabled: !root.form.busy
            onClicked: root.form.openPasswordReset()
        }
    }

    Column {
        visible: !root.form.loginMode
        width: parent.width
        spacing: 4
        AppTextField {
            id: phone
            objectName: "authPhone"
            width: parent.width
            label: root.t.phone
            placeholderText: activeFocus ? root.t.phoneHint : root.t.phone
            inputMethodHints: Qt.ImhDialableCharactersOnly
            text: root.form.phone
            onTextEdited: root.form.phone = text
            onAccepted: {
                if (!root.form.busy) root.form.submit();
            }
        }
        Text {
            width: parent.width
            text: root.t.phoneNote
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Text {
            visible: root.form.phoneError.length > 0
            width: parent.width
            text: root.form.phoneError
            font: Theme.bodySmall
            color: Theme.colors.error
            wrapMode: Text.Wrap
        }
    }
}
