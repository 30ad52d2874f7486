import QtQuick
import Varnoq.Ui
import "qrc:/varnoq/features/auth/qml"

// The account step: the mode tabs, the heading by mode, and the sign-in
// form, whose main button and error line sit in the footer.
Column {
    id: root

    property var page
    property var t

    spacing: 20

    OnboardingAuthTabs {
        width: parent.width
        page: root.page
        t: root.t
    }
    OnboardingStepHeading {
        width: parent.width
        icon: root.page.loginMode ? "sign-in" : "user-plus"
        title: root.page.loginMode ? root.t.onboardingLoginTitle : root.t.onboardingRegisterTitle
        text: root.page.loginMode ? root.t.onboardingLoginBody : root.t.onboardingRegisterBody
        extraIcon: "shield"
        extraText: root.t.onboardingAccountHint
    }
    AuthForm {
        visible: root.page.form !== null
        width: parent.width
        form: root.page.form
    }
}
