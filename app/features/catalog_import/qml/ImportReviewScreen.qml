import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The review page of one import file (a full page): the list of rows with
// the mapping line, summary and filter; on wide windows the summary,
// options and commit button stand in a pane at the right.
Item {
    id: root

    property var controller
    property var sheet: null

    readonly property var t: controller ? controller.text : ({})
    readonly property bool wide: Theme.isWideLayout(width)

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result); }
    }
    // Every close request goes through the page: changed rows ask first,
    // and a running commit holds the page.
    onSheetChanged: if (sheet) sheet.closePolicy = Popup.NoAutoClose
    Keys.onEscapePressed: root.controller.requestLeave()

    PageHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        title: root.controller.title
        subtitle: root.controller.subtitle
        leading: IconButton {
            objectName: "importBack"
            iconName: "arrow-left"
            tooltip: root.t.back
            enabled: !root.controller.busy
            onClicked: root.controller.requestLeave()
        }
    }

    ListView {
        id: list
        objectName: "importRowList"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: root.wide ? pane.left : parent.right
        anchors.bottom: root.wide ? parent.bottom : commitBar.top
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.controller.visibleRows
        cacheBuffer: 400
        // No current row: a new list of rows must not pull the focus away
        // from the search field while the person types.
        currentIndex: -1
        keyNavigationEnabled: false
        onCountChanged: currentIndex = -1
        header: ColumnLayout {
            width: list.width
            spacing: 8
            ImportMappingLine {
                Layout.fillWidth: true
                summary: root.controller.mappingText
                editLabel: root.t.editMapping
                enabled: !root.controller.busy
                onEdit: root.controller.editMapping()
            }
            // On wide windows the summary stands in the pane instead.
            Loader {
                active: !root.wide
                visible: active
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                sourceComponent: ImportSummaryCard {
                    controller: root.controller
                    showOptions: root.controller.existingCount > 0 || root.controller.stockMapped
                }
            }
            ImportFilterBar {
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                controller: root.controller
            }
        }
        delegate: ImportRowTile {
            objectName: "importRow" + model.fileIndex
            width: list.width
            fileIndex: model.fileIndex
            rowNumber: model.rowNumber
            name: model.name
            detail: model.detail
            issueLabel: model.issueLabel
            blocked: model.blocked
            selectable: model.selectable
            checked: model.checked
            existing: model.existing
            willUpdate: model.willUpdate
            busy: root.controller.busy
            onTapped: root.controller.openEditor(fileIndex)
            onIncludeToggled: included => root.controller.setIncluded(fileIndex, included)
        }
        footer: Item {
            width: list.width
            height: list.count === 0 ? empty.implicitHeight + 48 : 16
            EmptyState {
                id: empty
                objectName: "importNoRows"
                visible: list.count === 0
                anchors.horizontalCenter: parent.horizontalCenter
                y: 24
                width: Math.min(320, parent.width - 32)
                icon: "funnel-x"
                title: root.t.noRows
            }
        }
        ScrollBar.vertical: ScrollBar {}
    }

    Loader {
        id: pane
        active: root.wide
        anchors.top: header.bottom
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: root.wide ? Theme.detailPaneWidth(root.width) : 0
        sourceComponent: ImportReviewPane { controller: root.controller }
    }

    Loader {
        id: commitBar
        active: !root.wide
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: active && item ? item.implicitHeight : 0
        sourceComponent: ImportCommitBar { controller: root.controller }
    }
}
