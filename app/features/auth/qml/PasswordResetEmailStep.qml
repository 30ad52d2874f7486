import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The first step of the password reset: the account's e-mail.
Column {
    id: root

    property var page
    readonly property var t: page.text

    spacing: 14

    Text {
        width: parent.width
        text: root.t.intro
        font: Theme.bodyMedium
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    AppTextField {
        id: email
        objectName: "resetEmail"
        width: parent.width
        label: root.t.email
        placeholderText: activeFocus ? root.t.emailHint : root.t.email
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        text: root.page.emailText
        onTextEdited: root.page.emailText = text
        onAccepted: {
            if (!root.page.busy) root.page.request();
        }
        Component.onCompleted: Qt.callLater(() => email.forceActiveFocus())
    }
    FilledButton {
        objectName: "resetSendCode"
        width: parent.width
        text: root.page.busy ? root.t.busy : root.t.sendCode
        enabled: !root.page.busy
        onClicked: root.page.request()
    }
    AuthFailureLine {
        objectName: "resetRequestError"
        visible: root.page.requestError.length > 0
        text: root.page.requestError
    }
}
