import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The right-hand pane of the wide review: summary, the two options as
// switches, and the commit bar at its foot.
Rectangle {
    id: root

    property var controller
    readonly property var t: controller.text

    color: Theme.colors.surface

    Rectangle {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: Theme.hairline
    }
    PaneHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 1
        title: root.t.paneTitle
    }
    Flickable {
        anchors.top: header.bottom
        anchors.bottom: commitBar.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 1
        contentHeight: paneColumn.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: paneColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 16
            ImportSummaryCard {
                Layout.fillWidth: true
                controller: root.controller
                showOptions: false
            }
            Rectangle {
                visible: root.controller.existingCount > 0 || root.controller.stockMapped
                Layout.fillWidth: true
                implicitHeight: switches.implicitHeight + 24
                radius: 20
                color: Theme.colors.surfaceContainerLowest
                border.width: 1
                border.color: Theme.hairline
                ColumnLayout {
                    id: switches
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 12
                    anchors.leftMargin: 16
                    spacing: 4
                    ImportOptionSwitch {
                        visible: root.controller.existingCount > 0
                        Layout.fillWidth: true
                        enabled: !root.controller.busy
                        switchName: "importUpdateExistingSwitch"
                        title: root.t.updateExisting
                        hint: root.t.updateExistingHint
                        checked: root.controller.updateExisting
                        onToggled: on => root.controller.updateExisting = on
                    }
                    ImportOptionSwitch {
                        visible: root.controller.stockMapped
                        Layout.fillWidth: true
                        enabled: !root.controller.busy
                        switchName: "importIncludeStockSwitch"
                        title: root.t.includeStock
                        hint: root.t.includeStockHint
                        checked: root.controller.includeStock
                        onToggled: on => root.controller.includeStock = on
                    }
                }
            }
        }
    }
    ImportCommitBar {
        id: commitBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 1
        controller: root.controller
    }
}
