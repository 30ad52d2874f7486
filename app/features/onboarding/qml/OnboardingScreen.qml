import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The first-run flow over its controller (OnboardingController): the frame,
// the current step and its footer. Every rule lives in the controller.
Rectangle {
    id: root
    objectName: "onboardingScreen"
    color: Theme.pageBackground

    readonly property QtObject page: shell.createController("OnboardingScreen", root)
    readonly property var t: shell.strings
    readonly property string step: page.stepName

    Component.onCompleted: Qt.callLater(() => root.page.prefill(root.width))

    OnboardingShell {
        id: frame
        anchors.fill: parent
        page: root.page
        t: root.t
        step: root.step
        stepView: root.step === "welcome" ? welcomeStep
            : root.step === "account" ? accountStep
            : root.step === "shop" ? shopStep
            : gateStep
    }

    Connections {
        target: root.page
        function onScrollToTop() { Qt.callLater(frame.scrollToTop); }
    }

    Component { id: welcomeStep; OnboardingWelcomeStep { t: root.t } }
    Component { id: accountStep; OnboardingAccountStep { page: root.page; t: root.t } }
    Component { id: shopStep; OnboardingShopStep { page: root.page; t: root.t } }
    Component { id: gateStep; OnboardingStoreGateStep { page: root.page; t: root.t } }
}
