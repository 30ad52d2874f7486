import QtQuick
import Varnoq.Ui

// "Daftar" | "Masuk": the account step's mode; ignored while busy.
SegmentedToggle {
    id: root
    objectName: "onboardingAuthTabs"

    property var page
    property var t

    segments: [
        { value: "register", label: t.onboardingTabRegister, icon: "user-plus" },
        { value: "login", label: t.onboardingTabLogin, icon: "sign-in" }
    ]
    selected: page.loginMode ? "login" : "register"
    onChanged: value => {
        if (!root.page.busy)
            root.page.setLoginMode(value === "login");
    }
}
