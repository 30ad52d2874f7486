import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The sales history tab: filter bar, the day-grouped list, and the detail
// of a sale (a pane beside the list on wide windows, a sheet on phones).
FocusScope {
    id: root
    objectName: "historyScreen"

    readonly property QtObject page: shell.createController("HistoryScreen", root)
    readonly property bool wide: Theme.isWideLayout(width)
    readonly property bool compact: Theme.isCompactHeader(width, height)

    focus: true
    Component.onCompleted: forceActiveFocus()

    function openSale(index) {
        if (root.wide) {
            root.page.open(index, true);
            return;
        }
        Overlays.showAppSheet(root, sheetDetail, { history: root.page, index: index });
    }

    function openDaySheet() {
        Overlays.showAppSheet(root, daySheet, { controller: root.page.createDaySheet(root) }).then(result => {
            if (!result || !root.page)
                return;
            if (result.calendar)
                root.pickCalendarDay();
            else
                root.page.pickDayText(result.date);
        });
    }

    function pickCalendarDay() {
        Overlays.showAppSheet(root, calendarSheet, {
            first: root.page.calendarFirst, last: root.page.calendarLast, initial: root.page.calendarInitial
        }).then(date => {
            if (date && root.page)
                root.page.pickDayText(date);
        });
    }

    Shortcut {
        sequences: [StandardKey.Find, "Ctrl+F", "Meta+F"]
        context: Qt.WindowShortcut
        enabled: root.visible && root.enabled
        autoRepeat: true
        onActivated: filterBar.focusSearch()
    }
    Shortcut {
        sequences: [StandardKey.Cancel]
        context: Qt.WindowShortcut
        enabled: root.visible && root.enabled && root.page.selectedId.length > 0
        onActivated: root.page.clearSelection()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            PageHeader {
                visible: !root.compact
                Layout.fillWidth: true
                title: root.page.text.title
            }

            HistoryFilterBar {
                id: filterBar
                Layout.fillWidth: true
                compact: root.compact
                history: root.page
                onPickDay: root.openDaySheet()
                onVoidedHidden: Overlays.showAppSnackBar(root, root.page.text.voidedHidden)
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                BusyIndicator {
                    objectName: "historyLoading"
                    anchors.centerIn: parent
                    visible: root.page.state === "loading"
                    running: visible
                }

                EmptyState {
                    objectName: "historyError"
                    anchors.fill: parent
                    visible: root.page.state === "error"
                    icon: "warning"
                    title: root.page.text.errorTitle
                    message: root.page.errorText
                    action: FilledButton {
                        objectName: "historyRetry"
                        text: root.page.text.retry
                        iconName: "arrows-clockwise"
                        onClicked: root.page.retry()
                    }
                }

                EmptyState {
                    objectName: "historyNoMatch"
                    anchors.fill: parent
                    visible: root.page.state === "noMatch"
                    icon: "magnifying-glass-minus"
                    title: root.page.text.noMatchTitle
                    message: root.page.text.noMatchBody
                    action: OutlinedButton {
                        objectName: "historyClearFilters"
                        text: root.page.text.clearFilters
                        iconName: "funnel-x"
                        onClicked: root.page.resetFilters()
                    }
                }

                EmptyState {
                    objectName: "historyEmpty"
                    anchors.fill: parent
                    visible: root.page.state === "empty"
                    icon: "receipt"
                    title: root.page.text.emptyTitle
                    message: root.page.text.emptyBody
                    action: FilledButton {
                        objectName: "historyStartSale"
                        text: root.page.text.startSale
                        iconName: "cash-register"
                        onClicked: root.page.startSale()
                    }
                }

                ListView {
                    id: list
                    objectName: "historyList"
                    anchors.fill: parent
                    visible: root.page.state === "list"
                    clip: true
                    model: root.page.rows
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {
                        policy: root.wide ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                    }
                    function checkMore() {
                        if (visible && root.page.hasMore)
                            root.page.maybeLoadMore(Math.max(0, contentHeight - contentY - height));
                    }
                    onContentYChanged: checkMore()
                    onCountChanged: Qt.callLater(checkMore)
                    onHeightChanged: Qt.callLater(checkMore)

                    delegate: Loader {
                        id: rowLoader
                        required property var modelData
                        width: ListView.view.width
                        sourceComponent: modelData.kind === "day" ? dayHeader : saleRow
                        Component {
                            id: dayHeader
                            HistoryDayHeader { label: rowLoader.modelData.label; summary: rowLoader.modelData.summary }
                        }
                        Component {
                            id: saleRow
                            HistorySaleRow {
                                objectName: "historySale" + rowLoader.modelData.index
                                sale: rowLoader.modelData
                                voidedLabel: root.page.text.voided
                                pendingTip: root.page.text.pending
                                onTapped: root.openSale(rowLoader.modelData.index)
                            }
                        }
                    }
                    footer: HistoryLoadMore {
                        width: ListView.view.width
                        visible: root.page.hasMore
                        height: visible ? implicitHeight : 0
                        loading: root.page.loadingMore
                        label: root.page.text.loadMore
                        onPressed: root.page.loadMore()
                    }
                }
            }
        }

        Rectangle {
            visible: root.wide
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            color: Theme.hairline
        }

        Item {
            id: pane
            objectName: "historyPane"
            visible: root.wide
            Layout.fillHeight: true
            Layout.preferredWidth: root.wide ? Theme.detailPaneWidth(root.width) : 0

            Rectangle { anchors.fill: parent; color: Theme.colors.surface }

            EmptyState {
                objectName: "historyPaneEmpty"
                anchors.fill: parent
                visible: root.page.selectedId.length === 0
                icon: "receipt"
                title: root.page.text.pickSaleTitle
                message: root.page.text.pickSaleBody
            }

            // One detail per selected sale: another sale gets a fresh one.
            Repeater {
                model: root.wide && root.page.selectedId.length > 0 ? [root.page.selectedId] : []
                delegate: HistorySaleDetail {
                    id: paneDetail
                    width: pane.width
                    height: pane.height
                    embedded: true
                    detail: root.page.createSelectedDetail(paneDetail)
                    onCloseRequested: root.page.clearSelection()
                }
            }
        }
    }

    Component {
        id: sheetDetail
        HistorySaleDetail {
            id: sheetItem
            property var history
            property int index: -1
            property var sheet: null
            height: parent ? parent.height : implicitHeight
            embedded: false
            detail: history ? history.createDetail(index, sheetItem) : null
            onCloseRequested: if (sheet) sheet.done(undefined)
        }
    }

    Component {
        id: daySheet
        HistoryDaySheet {}
    }

    Component {
        id: calendarSheet
        HistoryCalendarSheet {}
    }
}
