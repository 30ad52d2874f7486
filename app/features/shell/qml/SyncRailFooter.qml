import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The sync state at the foot of the rail: an icon, and its label while
// attention is needed, on hover or on keyboard focus.
Item {
    id: root
    property QtObject display
    property bool openSettings: false
    signal openSettingsRequested()

    readonly property string state_: display ? display.state : "healthy"
    readonly property bool expanded: { root.state_; return display ? display.footerExpanded(area.containsMouse, root.activeFocus) : false }
    readonly property color tone: state_ === "needsAttention" ? Theme.colors.error
        : state_ === "retrying" ? Theme.colors.tertiary
        : state_ === "syncing" ? Theme.colors.primary
        : Theme.colors.onSurfaceVariant

    activeFocusOnTab: true
    implicitHeight: column.implicitHeight + 10 + (expanded ? 12 : 10)
    height: implicitHeight
    Behavior on height { NumberAnimation { duration: Motion.duration(130); easing.type: Easing.OutQuad } }
    clip: true
    Accessible.role: Accessible.Button
    Accessible.name: display ? display.label : ""
    Keys.onReturnPressed: detail.open()
    Keys.onSpacePressed: detail.open()

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        radius: 12
        color: Theme.alpha(Theme.colors.onSurface, area.pressed ? 0.10 : (area.containsMouse || root.activeFocus) ? 0.05 : 0)
    }
    Rectangle {
        visible: root.expanded
        width: parent.width
        height: 1
        color: Theme.alpha(Theme.colors.outlineVariant, 0.7)
    }
    Column {
        id: column
        x: 8
        y: 10
        width: parent.width - 16
        spacing: 4
        Item {
            width: parent.width
            height: 28
            BusyIndicator {
                visible: root.state_ === "syncing"
                anchors.centerIn: parent
                width: 18
                height: 18
                padding: 0
                running: visible
            }
            VarnoqIcon {
                objectName: "syncFooterIcon"
                visible: root.state_ !== "syncing"
                anchors.centerIn: parent
                icon: root.display ? root.display.icon : "cloud-check"
                size: 20
                color: root.tone
            }
        }
        Text {
            objectName: "syncFooterLabel"
            visible: root.expanded
            width: parent.width
            text: root.display ? root.display.label : ""
            font: Theme.labelSmall
            color: root.tone
            lineHeight: 1.2
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: detail.open()
    }
    ToolTip.visible: area.containsMouse
    ToolTip.text: display ? display.body : ""

    SyncDetailLauncher {
        id: detail
        anchor: root
        display: root.display
        openSettings: root.openSettings
        onOpenSettingsRequested: root.openSettingsRequested()
    }
}
