import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui
import "qrc:/varnoq/features/shell/qml"

// "Sinkronisasi": the sync state, the details on a tap, and a run on demand.
Panel {
    id: root

    readonly property QtObject page: shell.createController("SyncSettingsPanel", root)
    readonly property QtObject display: page.display
    readonly property var t: shell.strings
    readonly property color toneColor: page.tone === "error" ? Theme.colors.error
        : page.tone === "tertiary" ? Theme.colors.tertiary : Theme.colors.onSurfaceVariant

    implicitWidth: 400

    SyncDetailLauncher {
        id: details
        anchor: root
        display: root.display
    }

    SectionBlock {
        width: parent.width
        title: root.t.syncPanelTitle
        PanelActionRow {
            objectName: "syncStatusRow"
            Layout.fillWidth: true
            icon: root.display.icon
            iconColor: root.toneColor
            title: root.display.label
            titleColor: root.page.tone === "error" ? Theme.colors.error : Theme.colors.onSurface
            subtitle: root.display.body
            onTapped: details.open()
        }
        Rectangle {
            visible: root.page.buttonShown
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 12
            implicitHeight: 1
            color: Theme.hairline
        }
        Item {
            visible: root.page.buttonShown
            Layout.fillWidth: true
            implicitHeight: syncButton.implicitHeight
            FilledButton {
                id: syncButton
                objectName: "syncNowButton"
                anchors.left: parent.left
                anchors.right: parent.right
                text: root.page.buttonLabel
                iconName: root.page.buttonBusy ? "" : "arrows-clockwise"
                enabled: !root.page.buttonBusy
                onClicked: root.page.sync()
            }
            BusyIndicator {
                visible: root.page.buttonBusy
                running: visible
                width: 20
                height: 20
                anchors.verticalCenter: syncButton.verticalCenter
                anchors.left: syncButton.left
                anchors.leftMargin: 16
            }
        }
    }
}
