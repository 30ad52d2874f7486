import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The sync state above the bottom bar: drawn once a state has lasted a
// while, gone shortly after everything is sent, swiped away sideways.
Item {
    id: root
    property QtObject display
    property bool openSettings: false
    signal openSettingsRequested()

    readonly property bool drawn: display !== null && display.chipDrawn
    readonly property bool attention: display !== null && display.state === "needsAttention"
    readonly property color tone: attention ? Theme.colors.onErrorContainer : Theme.colors.onSurfaceVariant

    clip: true
    height: drawn ? strip.height : 0
    Behavior on height { NumberAnimation { duration: Motion.duration(130); easing.type: Easing.OutQuad } }

    onDrawnChanged: if (drawn) strip.x = 0

    Rectangle {
        id: strip
        objectName: "syncChipStrip"
        width: root.width
        height: Math.max(44, row.implicitHeight + 16)
        color: root.attention ? Theme.colors.errorContainer : Theme.colors.surfaceContainerLow
        Accessible.role: Accessible.Button
        Accessible.name: root.display ? root.display.body : ""

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.alpha(Theme.colors.outlineVariant, 0.7)
        }
        Row {
            id: row
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 16 - 8
            spacing: 10
            Item {
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter
                BusyIndicator {
                    visible: root.display !== null && root.display.state === "syncing"
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    padding: 0
                    running: visible
                }
                VarnoqIcon {
                    visible: root.display === null || root.display.state !== "syncing"
                    anchors.centerIn: parent
                    icon: root.display ? root.display.icon : ""
                    size: 18
                    color: root.tone
                }
            }
            Text {
                objectName: "syncChipLabel"
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - 18 - 10 - 10 - 18 - 4
                text: root.display ? root.display.label : ""
                font: Theme.labelMedium
                color: root.tone
                elide: Text.ElideRight
            }
            VarnoqIcon {
                anchors.verticalCenter: parent.verticalCenter
                icon: "caret-right"
                size: 18
                color: root.tone
            }
        }
        NumberAnimation {
            id: swipeAway
            target: strip
            property: "x"
            duration: Motion.duration(200)
            easing.type: Easing.OutCubic
            onFinished: root.display.dismissChip()
        }
        NumberAnimation {
            id: swipeBack
            target: strip
            property: "x"
            to: 0
            duration: Motion.duration(200)
            easing.type: Easing.OutCubic
        }
        MouseArea {
            anchors.fill: parent
            drag.target: strip
            drag.axis: Drag.XAxis
            drag.filterChildren: true
            onReleased: {
                if (Math.abs(strip.x) > strip.width * 0.3) {
                    swipeAway.to = strip.x > 0 ? strip.width : -strip.width;
                    swipeAway.restart();
                } else if (strip.x !== 0) {
                    swipeBack.restart();
                }
            }
            onClicked: if (Math.abs(strip.x) < 4) detail.open()
        }
    }

    SyncDetailLauncher {
        id: detail
        anchor: root
        display: root.display
        openSettings: root.openSettings
        onOpenSettingsRequested: root.openSettingsRequested()
    }
}
