import QtQuick
import Varnoq.Ui
import "qrc:/varnoq/features/auth/qml"

// The account step's main button, published by the sign-in form: its label
// ("Daftar", "Masuk", "Verifikasi email"), "Memproses…" while it runs, and
// its error above. Until the form has published, "Daftar", doing nothing.
Column {
    id: root

    property var action
    property string fallbackLabel
    property string busyLabel

    readonly property bool present: action && action.label.length > 0

    spacing: 12

    AuthFailureLine {
        objectName: "onboardingAuthError"
        visible: root.present && root.action.error.length > 0
        width: parent.width
        text: root.present ? root.action.error : ""
    }
    FilledButton {
        objectName: "onboardingAuthSubmit"
        width: parent.width
        text: !root.present ? root.fallbackLabel : root.action.busy ? root.busyLabel : root.action.label
        enabled: root.present && !root.action.busy
        onClicked: root.action.press()
    }
}
