import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The changes waiting to be sent, counted by kind.
Column {
    id: root
    objectName: "syncQueueList"
    property bool loading: true
    property var rows: []
    property string emptyText
    property string title

    spacing: 4

    Item {
        visible: root.loading
        width: parent.width
        height: 36
        BusyIndicator {
            anchors.centerIn: parent
            width: 16
            height: 16
            padding: 0
            running: root.loading
        }
    }
    Text {
        visible: !root.loading && root.rows.length === 0
        width: parent.width
        text: root.emptyText
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.WordWrap
    }
    Text {
        visible: !root.loading && root.rows.length > 0
        text: root.title
        font: Theme.font(Theme.TitleSmall, { weight: 600 })
        color: Theme.colors.onSurface
        bottomPadding: 4
    }
    Repeater {
        model: root.loading ? [] : root.rows
        Item {
            objectName: "syncQueueRow" + index
            width: root.width
            height: 36
            VarnoqIcon {
                anchors.verticalCenter: parent.verticalCenter
                icon: "clock"
                size: 20
                color: Theme.colors.onSurfaceVariant
            }
            Text {
                x: 32
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.label
                font: Theme.bodyMedium
                color: Theme.colors.onSurface
            }
            Text {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.count
                font: Theme.font(Theme.TitleSmall, { weight: 600 })
                color: Theme.colors.onSurface
            }
        }
    }
}
