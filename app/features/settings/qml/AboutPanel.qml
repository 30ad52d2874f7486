import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// "Tentang": the version and, where the updater works, its state.
Panel {
    id: root

    readonly property QtObject page: shell.createController("AboutPanel", root)
    readonly property var t: shell.strings

    implicitWidth: 400

    SectionBlock {
        width: parent.width
        title: root.t.aboutPanelTitle
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            spacing: 14
            VarnoqIcon {
                icon: "info"
                size: 22
                color: Theme.colors.onSurfaceVariant
                Layout.leftMargin: 4
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: root.t.aboutVersionTitle
                    font: Theme.font(Theme.BodyLarge, { weight: 600 })
                    color: Theme.colors.onSurface
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "aboutVersion"
                    Layout.fillWidth: true
                    text: root.page.versionText
                    font: Theme.bodySmall
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.hairline
        }
        // This build cannot install an update: it says so, and offers no check.
        RowLayout {
            visible: !root.page.supported
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            spacing: 14
            VarnoqIcon {
                icon: "download-simple"
                size: 22
                color: Theme.colors.onSurfaceVariant
                Layout.leftMargin: 4
            }
            Text {
                objectName: "aboutUnsupported"
                Layout.fillWidth: true
                text: root.t.aboutUpdatesUnsupported
                font: Theme.bodyMedium
                color: Theme.colors.onSurface
                wrapMode: Text.Wrap
            }
        }
        RowLayout {
            visible: root.page.supported
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            spacing: 14
            VarnoqIcon {
                icon: root.page.failed ? "warning-circle" : "download-simple"
                size: 22
                color: root.page.failed ? Theme.colors.error : Theme.colors.onSurfaceVariant
                Layout.leftMargin: 4
            }
            Text {
                objectName: "aboutStatus"
                Layout.fillWidth: true
                text: root.page.statusText
                font: Theme.bodyMedium
                color: Theme.colors.onSurface
                wrapMode: Text.Wrap
            }
            IconButton {
                objectName: "aboutCheck"
                visible: root.page.checkOffered
                iconName: "arrows-clockwise"
                tooltip: root.t.aboutCheckUpdates
                onClicked: root.page.check()
            }
        }
        ProgressBar {
            visible: root.page.supported && root.page.progressShown
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            indeterminate: root.page.progress < 0
            value: Math.max(0, root.page.progress)
        }
        Text {
            visible: root.page.supported && root.page.notes.length > 0
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            text: root.page.notes
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        FilledButton {
            objectName: "aboutInstall"
            visible: root.page.supported && root.page.installOffered
            Layout.fillWidth: true
            text: root.t.aboutInstallRestart
            iconName: "arrow-clockwise"
            onClicked: root.page.apply()
        }
    }

    PanelQuestionDialog {
        id: question
        objectName: "updateInstallDialog"
        title: root.t.updateInstallTitle
        confirmText: root.t.updateInstallConfirm
        onAnswered: (result) => root.page.answerInstall(result)
    }
    Connections {
        target: root.page
        function onInstallQuestion(body) {
            question.body = body;
            question.open();
        }
    }
}
