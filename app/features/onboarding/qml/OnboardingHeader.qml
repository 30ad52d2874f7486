import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// Above the card: the brand header on the welcome step; otherwise
// "Kembali", "Langkah n dari 2" (from 400 wide) and one bar per step.
Column {
    id: root

    property var page
    property var t
    property bool welcome

    readonly property bool showsProgress: !welcome && page.progressStep > 0

    spacing: 10

    OnboardingBrandHeader {
        visible: root.welcome
        width: parent.width
        t: root.t
    }

    Item {
        visible: !root.welcome
        width: parent.width
        height: back.implicitHeight
        TextButton {
            id: back
            objectName: "onboardingBack"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: root.t.onboardingBack
            icon.name: ""
            enabled: !root.page.busy
            leftPadding: 8
            contentItem: Row {
                spacing: 6
                VarnoqIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "arrow-left"
                    size: 18
                    color: back.enabled ? Theme.colors.primary : Theme.disabledColor
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: back.text
                    font: Theme.labelLarge
                    color: back.enabled ? Theme.colors.primary : Theme.disabledColor
                }
            }
            onClicked: root.page.back()
        }
        Text {
            objectName: "onboardingProgress"
            visible: root.showsProgress && root.width >= 400
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.page.progressText
            font: Theme.labelMedium
            color: Theme.colors.onSurfaceVariant
        }
    }

    Row {
        objectName: "onboardingProgressBars"
        visible: root.showsProgress
        width: parent.width
        spacing: 6
        Repeater {
            model: root.page.progressTotal
            Rectangle {
                required property int index
                width: (root.width - 6 * (root.page.progressTotal - 1)) / root.page.progressTotal
                height: 4
                radius: 2
                color: index < root.page.progressStep ? Theme.colors.primary : Theme.colors.surfaceContainerHighest
                Behavior on color { ColorAnimation { duration: Motion.duration(200) } }
            }
        }
    }
}
