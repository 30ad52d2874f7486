import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// One tappable row of a settings panel: icon, title and subtitle, and a
// caret (or a small progress indicator while `busy`).
Item {
    id: root

    property string icon
    property color iconColor: Theme.colors.onSurfaceVariant
    property string title
    property color titleColor: Theme.colors.onSurface
    property string subtitle
    property bool busy: false
    signal tapped()

    implicitHeight: Math.max(56, row.implicitHeight + 20)
    opacity: enabled ? 1 : 0.5
    activeFocusOnTab: enabled
    Keys.onReturnPressed: root.tapped()
    Keys.onEnterPressed: root.tapped()
    Keys.onSpacePressed: root.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.colors.onSurface
        opacity: mouse.pressed ? 0.08 : (mouse.containsMouse || root.activeFocus ? 0.04 : 0)
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 14
        VarnoqIcon {
            icon: root.icon
            size: 22
            color: root.iconColor
            Layout.alignment: Qt.AlignVCenter
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.title
                font: Theme.font(Theme.BodyLarge, { weight: 600 })
                color: root.titleColor
                wrapMode: Text.Wrap
            }
            Text {
                visible: root.subtitle.length > 0
                Layout.fillWidth: true
                text: root.subtitle
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
        Item {
            implicitWidth: 22
            implicitHeight: 22
            Layout.alignment: Qt.AlignVCenter
            BusyIndicator {
                anchors.fill: parent
                visible: root.busy
                running: root.busy
            }
            VarnoqIcon {
                anchors.centerIn: parent
                visible: !root.busy
                icon: "caret-right"
                size: 18
                color: Theme.colors.onSurfaceVariant
            }
        }
    }
}
