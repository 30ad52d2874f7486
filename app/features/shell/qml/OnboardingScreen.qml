import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The first-run screen until the onboarding flow lands: the brand header
// and the demo store.
Rectangle {
    id: root
    objectName: "onboardingScreen"
    color: Theme.pageBackground

    readonly property QtObject controller: shell.createOnboarding(root)
    readonly property var t: shell.strings

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, card.implicitHeight + 48)
        clip: true

        FloatingCard {
            id: card
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 520)
            implicitHeight: column.implicitHeight + 56

            Column {
                id: column
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 28
                spacing: 0

                Row {
                    spacing: 14
                    Monogram {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Varnoq"
                        size: 52
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            text: root.t.onboardingWelcome.toUpperCase()
                            font: Theme.font(Theme.LabelSmall, { weight: 600, letterSpacing: 1.4 })
                            color: Theme.colors.onSurfaceVariant
                        }
                        Text {
                            text: root.t.shellAppTitle
                            font: Theme.font(Theme.HeadlineSmall, { weight: 700 })
                            color: Theme.colors.onSurface
                            elide: Text.ElideRight
                            width: column.width - 66
                        }
                        Text {
                            text: root.t.onboardingTagline
                            font: Theme.bodyMedium
                            color: Theme.colors.onSurfaceVariant
                            wrapMode: Text.WordWrap
                            width: column.width - 66
                        }
                    }
                }
                Item { width: 1; height: 28 }
                Text {
                    objectName: "onboardingError"
                    visible: root.controller.error.length > 0
                    width: parent.width
                    text: root.controller.error
                    wrapMode: Text.WordWrap
                    font: Theme.bodySmall
                    color: Theme.colors.error
                    bottomPadding: 12
                }
                FilledButton {
                    objectName: "tryDemo"
                    width: parent.width
                    text: root.t.onboardingTryDemo
                    iconName: "flask"
                    enabled: !root.controller.busy
                    onClicked: root.controller.startDemo()
                }
            }
        }
    }
}
