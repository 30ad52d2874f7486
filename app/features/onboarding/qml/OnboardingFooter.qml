import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui
import "qrc:/varnoq/features/auth/qml"

// Each step's actions. On every step but account the step's error shows
// above them (the account step shows the sign-in form's own error line).
Column {
    id: root

    property var page
    property var t
    property string step

    spacing: 12

    StepAction {
        visible: root.step === "welcome"
        width: parent.width
        error: root.page.error
        Column {
            width: parent.width
            spacing: 10
            FilledButton {
                objectName: "onboardingRegister"
                width: parent.width
                text: root.t.onboardingCreateAccount
                iconName: "user-plus"
                enabled: !root.page.busy
                onClicked: root.page.startRegister()
            }
            OutlinedButton {
                objectName: "onboardingLogin"
                width: parent.width
                text: root.t.onboardingSignIn
                iconName: "sign-in"
                enabled: !root.page.busy
                onClicked: root.page.startLogin()
            }
            TextButton {
                objectName: "tryDemo"
                width: parent.width
                text: root.t.onboardingTryDemo
                enabled: !root.page.busy
                onClicked: root.page.startDemo()
            }
        }
    }

    AuthFooterButton {
        visible: root.step === "account"
        width: parent.width
        action: root.page.primaryAction
        fallbackLabel: root.t.onboardingTabRegister
        busyLabel: root.t.onboardingWorking
    }

    StepAction {
        visible: root.step === "shop"
        width: parent.width
        error: root.page.error
        FilledButton {
            objectName: "onboardingFinish"
            width: parent.width
            text: root.page.busy ? root.t.onboardingWorking : root.t.onboardingStart
            enabled: !root.page.busy
            onClicked: root.page.finish()
        }
    }

    StepAction {
        visible: root.step === "gate"
        width: parent.width
        error: root.page.error
        FilledButton {
            objectName: "onboardingOpenStore"
            visible: !root.page.staffOnly
            width: parent.width
            text: root.page.busy ? root.t.onboardingWorking : root.t.onboardingOpenStore
            enabled: root.page.canJoin
            onClicked: root.page.continueShop()
        }
    }
}
