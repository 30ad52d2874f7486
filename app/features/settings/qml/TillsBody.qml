import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The tills of the store: the sign-in card without an owner token, else the
// intro, the error line and the list (pulled down to reload).
Item {
    id: root

    readonly property QtObject page: shell.createController("TillsBody", root)
    readonly property var t: shell.strings

    Flickable {
        id: list
        anchors.fill: parent
        contentHeight: column.height + 32
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        onDragEnded: if (contentY < -64 && root.page.signedIn) root.page.load()

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: list.width - 32
            spacing: 12

            Panel {
                objectName: "tillsAuthCard"
                visible: !root.page.signedIn
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 14
                    Text {
                        Layout.fillWidth: true
                        text: root.t.tillsSignInText
                        font: Theme.bodyMedium
                        color: Theme.colors.onSurface
                        wrapMode: Text.Wrap
                    }
                    FilledButton {
                        objectName: "tillsSignIn"
                        text: root.t.tillsSignIn
                        onClicked: root.page.signIn()
                    }
                }
            }

            Text {
                visible: root.page.signedIn
                Layout.fillWidth: true
                text: root.t.tillsIntro
                font: Theme.bodyMedium
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "tillsError"
                visible: root.page.signedIn && root.page.error.length > 0
                Layout.fillWidth: true
                text: root.page.error
                font: Theme.bodyMedium
                color: Theme.colors.error
                wrapMode: Text.Wrap
            }
            BusyIndicator {
                visible: root.page.signedIn && root.page.loading && !root.page.hasResult
                running: visible
                Layout.alignment: Qt.AlignHCenter
            }
            OutlinedButton {
                objectName: "tillsReload"
                visible: root.page.signedIn && !root.page.loading && !root.page.hasResult
                text: root.t.tillsReload
                onClicked: root.page.load()
            }
            Panel {
                visible: root.page.signedIn && root.page.hasResult
                Layout.fillWidth: true
                padding: 12
                // The rows stand in a positioner, not in a layout: the list is
                // made anew on every answer of the cloud, and a layout that
                // holds a Repeater's rows can still lay out a row after it was
                // destroyed. The positioner takes its width from the panel, not
                // from a layout, and each row is as tall as it is from the
                // moment it is made, so every row is placed at once.
                Column {
                    id: tillRows
                    objectName: "tillRows"
                    width: parent.width
                    Text {
                        visible: root.page.tills.length === 0
                        x: 8
                        width: parent.width - 16
                        topPadding: 8
                        bottomPadding: 8
                        text: root.t.tillsEmpty
                        font: Theme.bodyMedium
                        color: Theme.colors.onSurface
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: root.page.tills
                        delegate: Column {
                            required property var modelData
                            required property int index
                            width: tillRows.width
                            Rectangle {
                                visible: index > 0
                                width: parent.width
                                height: 1
                                color: Theme.hairline
                            }
                            TillTile {
                                objectName: "till-" + modelData.id
                                width: parent.width
                                till: modelData
                                onRenameRequested: root.page.rename(modelData.id)
                                onRevokeRequested: root.page.revoke(modelData.id)
                            }
                        }
                    }
                }
            }
            Text {
                visible: root.page.signedIn && root.page.hasResult
                Layout.fillWidth: true
                text: root.t.tillsAddHint
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
    }

    TillRenameDialog {
        id: renameDialog
        objectName: "tillRenameDialog"
        page: root.page
        onAnswered: (tillId, name) => root.page.answerRename(tillId, name)
    }
    PanelQuestionDialog {
        id: revokeDialog
        objectName: "tillRevokeDialog"
        property string tillId
        title: root.t.tillsRevoke
        confirmText: root.t.tillsRevoke
        destructive: true
        onAnswered: (result) => root.page.answerRevoke(tillId, result)
    }
    Connections {
        target: root.page
        function onRenameQuestion(tillId, name) {
            renameDialog.tillId = tillId;
            renameDialog.currentName = name;
            renameDialog.open();
        }
        function onRevokeQuestion(tillId, name) {
            revokeDialog.tillId = tillId;
            revokeDialog.body = root.t.tillsRevokeBody + "\n\n" + name;
            revokeDialog.open();
        }
    }
}
