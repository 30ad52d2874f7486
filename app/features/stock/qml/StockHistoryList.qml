import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The saved receipts or counts, newest first, under a label per local day.
Item {
    id: root

    required property QtObject page
    property string icon
    property string emptyTitle
    property string emptyMessage
    signal open(string key)

    EmptyState {
        anchors.centerIn: parent
        visible: list.count === 0
        icon: root.icon
        title: root.emptyTitle
        message: root.emptyMessage
    }

    ListView {
        id: list
        objectName: "stockHistory"
        anchors.fill: parent
        clip: true
        model: root.page.history
        boundsBehavior: Flickable.StopAtBounds
        header: Item { width: 1; height: 4 }
        footer: Item { width: 1; height: 24 }
        ScrollBar.vertical: ScrollBar {}
        delegate: Loader {
            id: entry
            required property string key
            required property string kind
            required property var label
            required property var summary
            required property var time
            required property var syncIcon
            required property var details
            required property var selected
            width: ListView.view.width
            sourceComponent: kind === "day" ? dayHeader : entryRow
            objectName: "stockEntry_" + key

            Component {
                id: dayHeader
                StockHistoryDayHeader { label: entry.label || "" }
            }
            Component {
                id: entryRow
                Rectangle {
                    implicitHeight: rowColumn.implicitHeight + 24
                    color: entry.selected ? Theme.colors.surfaceContainerLow
                         : rowArea.pressed ? Theme.alpha(Theme.colors.onSurface, 0.06) : "transparent"
                    MouseArea {
                        id: rowArea
                        anchors.fill: parent
                        onClicked: root.open(entry.key)
                    }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 20
                        anchors.rightMargin: 12
                        spacing: 8
                        ColumnLayout {
                            id: rowColumn
                            Layout.fillWidth: true
                            spacing: 4
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                Text {
                                    Layout.fillWidth: true
                                    text: entry.summary || ""
                                    font: Theme.font(Theme.BodyMedium, { weight: 600 })
                                    color: Theme.colors.onSurface
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                                Text {
                                    text: entry.time || ""
                                    font: Theme.bodySmall
                                    color: Theme.colors.onSurfaceVariant
                                }
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 4
                                VarnoqIcon {
                                    icon: entry.syncIcon || "cloud-check"
                                    size: 13
                                    color: Theme.colors.onSurfaceVariant
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: entry.details || ""
                                    font: Theme.bodySmall
                                    color: Theme.colors.onSurfaceVariant
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                            }
                        }
                        VarnoqIcon {
                            icon: "caret-right"
                            size: 20
                            color: Theme.colors.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }
}
