import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The review's figures: selected of total with a bar, existing, problem and
// skipped rows; "Opsi" and "Masalah berikutnya" when given.
Rectangle {
    id: root

    property var controller
    property bool showOptions: false
    property bool showNextProblem: true

    readonly property var t: controller.text

    implicitHeight: column.implicitHeight + 32
    radius: 20
    color: Theme.colors.surfaceContainerLowest
    border.width: 1
    border.color: Theme.hairline

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Text {
                objectName: "importSelectedCount"
                text: root.controller.selectedCount
                font: Theme.font(Theme.HeadlineMedium, { weight: 700 })
                color: root.controller.selectedCount > 0 ? Theme.colors.primary : Theme.colors.onSurfaceVariant
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    Layout.fillWidth: true
                    text: root.t.summaryReady
                    font: Theme.font(Theme.BodyMedium, { weight: 600 })
                    color: Theme.colors.onSurface
                    elide: Text.ElideRight
                }
                Text {
                    Layout.fillWidth: true
                    text: root.controller.fromTotalText
                    font: Theme.bodySmall
                    color: Theme.colors.onSurfaceVariant
                    elide: Text.ElideRight
                }
            }
            IconButton {
                objectName: "importOptionsButton"
                visible: root.showOptions
                iconName: "sliders-horizontal"
                tooltip: root.t.options
                enabled: !root.controller.busy
                onClicked: root.controller.openOptions()
            }
        }
        ProgressBar {
            Layout.fillWidth: true
            from: 0
            to: 1
            value: root.controller.total > 0 ? root.controller.selectedCount / root.controller.total : 0
        }
        Flow {
            Layout.fillWidth: true
            spacing: 16
            ImportStat { value: root.controller.existingCount; label: root.t.statExisting }
            ImportStat {
                objectName: "importStatInvalid"
                value: root.controller.problemCount
                label: root.t.statInvalid
                colour: root.controller.problemCount > 0 ? Theme.colors.error : Theme.colors.onSurface
            }
            ImportStat {
                visible: root.controller.skippedCount > 0
                value: root.controller.skippedCount
                label: root.t.statSkipped
            }
        }
        TextButton {
            id: nextButton
            objectName: "importNextProblem"
            visible: root.showNextProblem && root.controller.problemCount > 0
            Layout.alignment: Qt.AlignLeft
            enabled: !root.controller.busy
            text: root.t.nextProblem
            onClicked: root.controller.nextProblem()
            contentItem: Row {
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: nextButton.text
                    font: Theme.font(Theme.LabelLarge, { weight: 600 })
                    color: Theme.colors.primary
                }
                VarnoqIcon { anchors.verticalCenter: parent.verticalCenter; icon: "arrow-right"; size: 16; color: Theme.colors.primary }
            }
        }
    }
}
