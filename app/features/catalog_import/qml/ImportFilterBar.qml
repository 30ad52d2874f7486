import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The search field and the filter chips of the review, with "Pilih semua"
// and "Kosongkan" for the visible rows.
ColumnLayout {
    id: root

    property var controller
    readonly property var t: controller.text
    property alias searchField: search

    spacing: 8

    Connections {
        target: root.controller
        function onSearchCleared() { search.text = ""; }
    }

    AppTextField {
        id: search
        objectName: "importSearch"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        label: root.t.searchHint
        leftPadding: 44
        rightPadding: 44
        onTextChanged: root.controller.setQuery(text)
        VarnoqIcon {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            icon: "magnifying-glass"
            size: 20
            color: Theme.colors.onSurfaceVariant
        }
        IconButton {
            objectName: "importSearchClear"
            visible: search.text.length > 0
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            iconName: "x"
            tooltip: root.t.clear
            onClicked: search.text = ""
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 8
        spacing: 4
        Flickable {
            Layout.fillWidth: true
            implicitHeight: chips.implicitHeight
            contentWidth: chips.implicitWidth
            clip: true
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            Row {
                id: chips
                spacing: 8
                Repeater {
                    model: [
                        { value: 0, label: root.t.filterAll, count: root.controller.total },
                        { value: 1, label: root.t.filterReady, count: root.controller.readyCount },
                        { value: 2, label: root.t.filterProblem, count: root.controller.problemCount },
                        { value: 3, label: root.t.filterExisting, count: root.controller.existingCount }
                    ]
                    delegate: Rectangle {
                        id: chip
                        required property var modelData
                        readonly property bool selected: root.controller.filter === modelData.value
                        objectName: "importFilter" + modelData.value
                        height: 34
                        width: chipText.implicitWidth + 28
                        radius: 10
                        color: selected ? Theme.colors.secondaryContainer : "transparent"
                        border.width: selected ? 0 : 1
                        border.color: Theme.colors.outlineVariant
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: chip.modelData.label + " " + chip.modelData.count
                            font: Theme.font(Theme.LabelLarge, { weight: chip.selected ? 600 : 500 })
                            color: chip.selected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
                        }
                        TapHandler { onTapped: root.controller.filter = chip.modelData.value }
                    }
                }
            }
        }
        IconButton {
            id: bulkButton
            objectName: "importBulkMenu"
            iconName: "dots-three-vertical"
            tooltip: root.t.selectAll
            enabled: !root.controller.busy
            onClicked: bulkMenu.open()
            Menu {
                id: bulkMenu
                y: bulkButton.height
                MenuItem {
                    objectName: "importSelectAll"
                    text: root.t.selectAll
                    onTriggered: root.controller.selectAll()
                }
                MenuItem {
                    objectName: "importClearAll"
                    text: root.t.clear
                    onTriggered: root.controller.clearAll()
                }
            }
        }
    }
}
