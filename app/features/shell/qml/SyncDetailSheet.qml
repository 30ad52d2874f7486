import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The state of sync in words, the last exchange, the queue of changes
// waiting to be sent, "sync now" and a way to the settings. Scrolls when a
// long queue is taller than the sheet may grow.
Flickable {
    id: root
    objectName: "syncDetailSheet"
    property var sheet
    property QtObject display
    property bool openSettings: false
    property var onOpenSettings

    readonly property QtObject controller: shell.createSyncDetail(root)
    readonly property var t: shell.strings
    readonly property string state_: display ? display.state : "healthy"
    readonly property bool attention: state_ === "needsAttention"
    readonly property bool retryState: state_ === "retrying" || attention
    readonly property color tone: attention ? Theme.colors.error
        : state_ === "retrying" ? Theme.colors.tertiary : Theme.colors.primary
    readonly property bool working: controller.busy || state_ === "syncing"

    // The sheet's pull gesture hands over to this scrolling.
    readonly property Item flickable: root

    width: parent ? parent.width : 400
    height: parent ? Math.min(parent.height, content.implicitHeight) : content.implicitHeight
    implicitHeight: content.implicitHeight
    contentWidth: width
    contentHeight: content.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Connections {
        target: root.controller
        function onSnack(message) { Overlays.showAppSnackBar(root, message) }
    }

    Column {
    id: content
    width: root.width
    spacing: 0

    PaneHeader {
        width: parent.width
        title: root.t.syncDetailTitle
        subtitle: root.display ? root.display.lastSeen : ""
        closable: true
        onClose: root.sheet.done(undefined)
    }
    Column {
        x: 20
        width: parent.width - 40
        spacing: 0
        topPadding: 20
        bottomPadding: 20

        Row {
            width: parent.width
            spacing: 14
            Rectangle {
                width: 44
                height: 44
                radius: 12
                color: Theme.alpha(root.tone, 0.12)
                VarnoqIcon {
                    anchors.centerIn: parent
                    icon: root.display ? root.display.icon : ""
                    size: 22
                    color: root.tone
                }
            }
            Column {
                width: parent.width - 44 - 14
                spacing: 4
                Text {
                    objectName: "syncDetailLabel"
                    width: parent.width
                    text: root.display ? root.display.label : ""
                    font: Theme.font(Theme.TitleMedium, { weight: 600 })
                    color: root.attention ? Theme.colors.error : Theme.colors.onSurface
                    wrapMode: Text.WordWrap
                }
                Text {
                    width: parent.width
                    text: root.display ? root.display.body : ""
                    font: Theme.bodyMedium
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.WordWrap
                }
                Text {
                    visible: root.display !== null && root.display.showsError
                    width: parent.width
                    text: root.display ? root.display.errorText : ""
                    font: Theme.bodySmall
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.WordWrap
                }
            }
        }
        Item { width: 1; height: 20 }
        SyncQueueList {
            width: parent.width
            loading: root.controller.queueLoading
            rows: root.controller.queue
            emptyText: root.t.syncHealthyBody
            title: root.t.syncQueueTitle
        }
        Text {
            objectName: "syncRejected"
            visible: root.controller.rejectedText.length > 0
            width: parent.width
            topPadding: 8
            text: root.controller.rejectedText
            font: Theme.bodySmall
            color: Theme.colors.error
            wrapMode: Text.WordWrap
        }
        Item { width: 1; height: 12 }
        Text {
            width: parent.width
            text: root.retryState ? root.t.syncNoteRetrying : root.t.syncNoteAuto
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.WordWrap
        }
        Item { width: 1; height: 20 }
        FilledButton {
            objectName: "syncRetry"
            width: parent.width
            text: root.retryState ? root.t.syncRetry : root.t.syncNow
            iconName: root.working ? "" : "arrows-clockwise"
            enabled: !root.working
            onClicked: root.controller.retry()
            BusyIndicator {
                visible: root.working
                running: visible
                width: 16
                height: 16
                padding: 0
                anchors.verticalCenter: parent.verticalCenter
                x: 16
            }
        }
        Item { width: 1; height: 4; visible: root.openSettings }
        TextButton {
            objectName: "syncOpenSettings"
            visible: root.openSettings
            text: root.t.syncOpenSettings
            onClicked: {
                root.sheet.done(undefined);
                if (root.onOpenSettings)
                    root.onOpenSettings();
            }
        }
    }
}
}
