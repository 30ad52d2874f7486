import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The report after an import (inside an AppSheet).
Item {
    id: root

    property var controller
    property var sheet: null
    readonly property var t: controller.text
    property alias flickable: scroller

    implicitHeight: scroller.contentHeight

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result); }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight + 20
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: column
            x: 24
            width: scroller.width - 48
            spacing: 12
            Text {
                Layout.fillWidth: true
                text: root.t.title
                font: Theme.font(Theme.TitleLarge, { weight: 700 })
                color: Theme.colors.onSurface
            }
            // A positioner holds these rows: a layout that holds a Repeater's rows
            // directly can still lay out a row after a change of its list destroyed it.
            Column {
                id: factColumn
                visible: factRows.count > 0
                Layout.fillWidth: true
                spacing: 12
                Repeater {
                    id: factRows
                    model: root.controller.facts
                    delegate: RowLayout {
                        required property var modelData
                        required property int index
                        width: factColumn.width
                        spacing: 12
                        Rectangle {
                            width: 34
                            height: 34
                            radius: 10
                            color: Theme.alpha(Theme.colors.primary, 0.12)
                            VarnoqIcon { anchors.centerIn: parent; icon: modelData.icon; size: 18; color: Theme.colors.primary }
                        }
                        Text {
                            objectName: "importReportFact" + index
                            Layout.fillWidth: true
                            text: modelData.text
                            font: Theme.bodyLarge
                            color: Theme.colors.onSurface
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
            Text {
                objectName: "importReportNotImported"
                visible: root.controller.notImportedText.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: root.controller.notImportedText
                font: Theme.font(Theme.BodyLarge, { weight: 600 })
                color: Theme.colors.onSurface
                wrapMode: Text.Wrap
            }
            // A positioner holds these rows: a layout that holds a Repeater's rows
            // directly can still lay out a row after a change of its list destroyed it.
            Column {
                id: reasonColumn
                visible: reasonRows.count > 0
                Layout.fillWidth: true
                spacing: 12
                Repeater {
                    id: reasonRows
                    model: root.controller.reasonLines
                    delegate: Text {
                        required property string modelData
                        x: 12
                        width: reasonColumn.width - 12
                        text: modelData
                        font: Theme.bodyMedium
                        color: Theme.colors.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                }
            }
            Panel {
                objectName: "importUndoPanel"
                visible: root.controller.undone
                Layout.fillWidth: true
                padding: 16
                ColumnLayout {
                    id: undoColumn
                    width: parent.width
                    spacing: 4
                    Text {
                        objectName: "importUndoDone"
                        Layout.fillWidth: true
                        text: root.controller.undoDoneText
                        font: Theme.font(Theme.BodyLarge, { weight: 600 })
                        color: Theme.colors.onSurface
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "importUndoKept"
                        visible: root.controller.undoKeptText.length > 0
                        Layout.fillWidth: true
                        text: root.controller.undoKeptText
                        font: Theme.bodyMedium
                        color: Theme.colors.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                }
            }
            Text {
                objectName: "importReportError"
                visible: root.controller.errorText.length > 0
                Layout.fillWidth: true
                text: root.controller.errorText
                font: Theme.bodyMedium
                color: Theme.colors.error
                wrapMode: Text.Wrap
            }
            FilledButton {
                objectName: "importReportDone"
                Layout.fillWidth: true
                Layout.topMargin: 8
                enabled: !root.controller.busy
                text: root.t.done
                onClicked: root.controller.finish()
            }
            OutlinedButton {
                objectName: "importReportAnother"
                visible: !root.controller.undone
                Layout.fillWidth: true
                enabled: !root.controller.busy
                text: root.t.another
                onClicked: root.controller.another()
            }
            TextButton {
                objectName: "importReportUndo"
                visible: root.controller.canUndo
                Layout.alignment: Qt.AlignHCenter
                enabled: !root.controller.busy
                labelColor: Theme.colors.error
                text: root.t.undo
                onClicked: root.controller.undo()
            }
        }
    }
}
