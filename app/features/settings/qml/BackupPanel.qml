import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// "Cadangan lokal": make a backup file, or restore the store from one.
Panel {
    id: root

    readonly property QtObject page: shell.createController("BackupPanel", root)
    readonly property var t: shell.strings

    implicitWidth: 400

    SectionBlock {
        width: parent.width
        title: root.t.backupPanelTitle
        PanelActionRow {
            objectName: "backupCreate"
            Layout.fillWidth: true
            icon: "download-simple"
            title: root.t.backupCreateTitle
            subtitle: root.t.backupCreateSubtitle
            busy: root.page.busy
            enabled: !root.page.busy
            onTapped: root.page.backup()
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.hairline
        }
        PanelActionRow {
            objectName: "backupRestore"
            Layout.fillWidth: true
            icon: "clock-counter-clockwise"
            title: root.t.backupRestoreTitle
            subtitle: root.t.backupRestoreSubtitle
            enabled: !root.page.busy
            onTapped: root.page.restore()
        }
    }

    PanelQuestionDialog {
        id: question
        objectName: "backupRestoreDialog"
        title: root.t.backupRestoreQuestion
        body: root.t.backupRestoreQuestionBody
        confirmText: root.t.backupRestoreConfirm
        destructive: true
        onAnswered: (result) => root.page.answerRestore(result)
    }
    Connections {
        target: root.page
        function onRestoreQuestion() { question.open(); }
    }
}
