import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The account form over an AuthFormController: the credentials stage, then
// (without an outside footer) the failure line and the main button; or the
// code stage, which places its own.
Column {
    id: root

    property var form

    spacing: 16

    Loader {
        id: stage
        width: parent.width
        sourceComponent: root.form.codeSent ? codeStage : credentialsStage
    }
    Component {
        id: credentialsStage
        AuthCredentialsForm { form: root.form }
    }
    Component {
        id: codeStage
        AuthCodeForm { form: root.form }
    }
    Connections {
        target: root.form
        function onFocusRequested(field) {
            if (stage.item && stage.item.focusField)
                stage.item.focusField(field);
        }
    }

    AuthFailureLine {
        objectName: "authFailure"
        visible: !root.form.externalPrimary && !root.form.codeSent && root.form.failure.length > 0
        width: parent.width
        text: root.form.failure
    }
    FilledButton {
        objectName: "authSubmit"
        visible: !root.form.externalPrimary && !root.form.codeSent
        width: parent.width
        text: root.form.buttonText
        enabled: !root.form.busy
        onClicked: root.form.submit()
    }
}
