import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The application root: the theme follows the brand colour (a 200 ms linear
// change), and the gate's screen fills the window.
Rectangle {
    id: root
    objectName: "appRoot"
    color: Theme.pageBackground

    property color brand: shell.app.brandColor
    Behavior on brand { ColorAnimation { duration: Motion.duration(shell.app.themeTransition); easing.type: Easing.Linear } }
    Binding { target: Theme; property: "brandColor"; value: root.brand }

    WebInstallGate {
        anchors.fill: parent
        Loader {
            id: gateLoader
            objectName: "gateLoader"
            anchors.fill: parent
            readonly property string screen: shell.gate.screen
            sourceComponent: screen === "home" ? homeShell
                : screen === "onboarding" ? onboarding
                : screen === "reconnect" ? reconnect
                : screen === "prepareData" ? prepareData
                : progress
        }
    }

    Component { id: progress; GateProgress {} }
    Component { id: onboarding; OnboardingScreen {} }
    Component { id: reconnect; ReconnectScreen {} }
    Component { id: prepareData; PrepareDataScreen {} }
    Component { id: homeShell; HomeShell {} }
}
