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
            // The surfaces a screen opened leave with it.
            onScreenChanged: Overlays.dismissAll(root)
            // The gate's own screens plug in by name (see ShellRoot::screenUrl).
            readonly property string named: screen === "onboarding" ? "OnboardingScreen"
                : screen === "reconnect" ? "ReconnectScreen"
                : screen === "prepareData" ? "PrepareDataScreen"
                : ""
            sourceComponent: screen === "home" ? homeShell
                : named.length > 0 ? namedScreen
                : progress
        }
    }

    Component { id: progress; GateProgress {} }
    Component { id: namedScreen; Loader { source: shell.screenUrl(gateLoader.named) } }
    Component { id: homeShell; HomeShell {} }
}
