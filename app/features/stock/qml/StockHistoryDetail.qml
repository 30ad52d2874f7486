import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// One saved receipt ("incoming") or count ("opname") as it was read: header,
// summary, sync state, supplier and note, the lines and the id. Shown in the
// wide right pane and, on a phone, in a sheet.
ColumnLayout {
    id: root

    property var detail: ({})
    property string mode: "incoming"
    property var t: ({})
    property var sheet: null
    signal closeRequested()

    spacing: 0
    implicitHeight: Math.min(620, header.implicitHeight + body.contentHeight)

    function close() {
        if (root.sheet)
            root.sheet.done(undefined);
        root.closeRequested();
    }

    PaneHeader {
        id: header
        Layout.fillWidth: true
        title: root.mode === "opname" ? root.t.opnameDetailTitle : root.t.incomingDetailTitle
        subtitle: root.detail.subtitle || ""
        closable: true
        onClose: root.close()
    }

    Flickable {
        id: body
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: contentHeight
        clip: true
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: 20
            y: 16
            width: body.width - 40
            spacing: 8

            Text {
                Layout.fillWidth: true
                text: root.detail.summary || ""
                font: root.mode === "opname" ? Theme.font(Theme.TitleMedium, { weight: 600 })
                                             : Theme.font(Theme.HeadlineSmall, { weight: 600 })
                color: Theme.colors.onSurface
                wrapMode: Text.Wrap
            }
            RowLayout {
                spacing: 6
                VarnoqIcon {
                    icon: root.detail.syncIcon || "cloud-check"
                    size: 14
                    color: Theme.colors.onSurfaceVariant
                }
                Text {
                    text: root.detail.syncLabel || ""
                    font: Theme.bodySmall
                    color: Theme.colors.onSurfaceVariant
                }
            }
            DetailRow {
                Layout.fillWidth: true
                visible: !!root.detail.supplier
                label: root.t.incomingSupplier || ""
                value: root.detail.supplier || ""
            }
            DetailRow {
                Layout.fillWidth: true
                visible: !!root.detail.note
                label: root.t.stockNoteLabel || ""
                value: root.detail.note || ""
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }
            // A positioner holds the lines: a layout that holds a Repeater's
            // rows directly can still lay out a row after a change of the
            // detail destroyed it.
            Column {
                id: lineColumn
                visible: lineRows.count > 0
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    id: lineRows
                    model: root.detail.lines || []
                    delegate: Item {
                        id: line
                        required property var modelData
                        width: lineColumn.width
                        implicitHeight: lineText.implicitHeight + 8
                        Column {
                            id: lineText
                            anchors.left: parent.left
                            anchors.right: lineValue.left
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                width: parent.width
                                text: line.modelData.name
                                font: Theme.bodyMedium
                                color: Theme.colors.onSurface
                                elide: Text.ElideRight
                            }
                            Text {
                                visible: !!line.modelData.sub
                                text: line.modelData.sub || ""
                                font: Theme.bodySmall
                                color: Theme.colors.onSurfaceVariant
                            }
                        }
                        Text {
                            id: lineValue
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: line.modelData.value
                            font: Theme.font(Theme.BodyMedium, { weight: 600 })
                            color: root.mode !== "opname" ? Theme.colors.onSurface
                                 : line.modelData.sign > 0 ? Theme.colors.primary
                                 : line.modelData.sign < 0 ? Theme.colors.error : Theme.colors.onSurfaceVariant
                        }
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }
            DetailRow {
                Layout.fillWidth: true
                label: root.mode === "opname" ? (root.t.opnameChangedLabel || "") : (root.t.incomingTotalLabel || "")
                value: root.mode === "opname" ? (root.detail.changed || "") : (root.detail.total || "")
            }
            TextEdit {
                Layout.fillWidth: true
                Layout.topMargin: 8
                readOnly: true
                selectByMouse: true
                text: root.detail.id || ""
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                wrapMode: TextEdit.WrapAnywhere
            }
        }
    }
}
