import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The summary's page: header, period bar, progress strip and the report in
// a pull-to-refresh list, in a centred column at most 880 wide.
Item {
    id: root

    property QtObject page
    readonly property var strings: page ? page.strings : ({})
    readonly property real windowWidth: Window.width > 0 ? Window.width : width
    readonly property real windowHeight: Window.height > 0 ? Window.height : height
    readonly property bool wide: Theme.isWideLayout(windowWidth)
    readonly property bool compact: Theme.isCompactHeader(windowWidth, windowHeight)

    onWideChanged: if (page) page.setLayout(wide, compact)
    onCompactChanged: if (page) page.setLayout(wide, compact)
    onPageChanged: if (page) page.setLayout(wide, compact)

    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive && root.page)
                root.page.resumed()
        }
    }

    function openMonthSheet() {
        const sheet = root.page.createMonthSheet(root);
        Overlays.showAppSheet(root, monthSheet, { controller: sheet, strings: root.strings }).then(picked => {
            if (picked && root.page)
                root.page.pickMonth(picked.year, picked.month);
            sheet.destroy();
        });
    }
    function openTopProducts() {
        const list = root.page.topProductsSheet();
        if (root.wide)
            Overlays.showSidePane(root, topPane, { list: list, strings: root.strings });
        else
            Overlays.showAppSheet(root, topSheet, { list: list, strings: root.strings });
    }
    function openCategories() {
        const list = root.page.categoriesSheet();
        if (root.wide)
            Overlays.showSidePane(root, categoriesPane, { list: list, strings: root.strings });
        else
            Overlays.showAppSheet(root, categoriesSheet, { list: list, strings: root.strings });
    }

    Component { id: monthSheet; SummaryMonthSheet {} }
    Component { id: topSheet; SummaryTopProductsSheet {} }
    Component { id: topPane; SummaryTopProductsSheet { pane: true } }
    Component { id: categoriesSheet; SummaryCategoriesSheet {} }
    Component { id: categoriesPane; SummaryCategoriesSheet { pane: true } }

    ColumnLayout {
        id: column
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(880, root.width)
        spacing: 0

        PageHeader {
            visible: !root.compact
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 16
            title: root.strings.summaryTitle || ""
            eyebrow: root.page ? root.page.eyebrow : ""
        }

        SummaryPeriodBar {
            Layout.fillWidth: true
            Layout.leftMargin: root.compact ? 0 : 20
            Layout.rightMargin: root.compact ? 0 : 20
            Layout.topMargin: root.compact ? 8 : 12
            Layout.bottomMargin: 8
            compact: root.compact
            page: root.page
            onPickMonth: root.openMonthSheet()
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 2
            Rectangle {
                id: progress
                objectName: "summaryProgress"
                visible: root.page && root.page.loading
                anchors.fill: parent
                color: Theme.alpha(Theme.colors.primary, 0.18)
                Rectangle {
                    id: runner
                    width: parent.width * 0.3
                    height: parent.height
                    color: Theme.colors.primary
                    NumberAnimation on x {
                        running: progress.visible
                        loops: Animation.Infinite
                        from: -runner.width
                        to: progress.width
                        duration: 1100
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            EmptyState {
                objectName: "summaryError"
                visible: root.page && root.page.failed
                anchors.fill: parent
                icon: "warning"
                title: root.strings.errorGeneric || ""
                action: TextButton {
                    objectName: "summaryRetry"
                    text: root.strings.summaryRetry || ""
                    onClicked: root.page.reload()
                }
            }

            BusyIndicator {
                visible: root.page && !root.page.failed && !root.page.ready
                anchors.centerIn: parent
                running: visible
            }

            Flickable {
                id: list
                objectName: "summaryList"
                visible: root.page && !root.page.failed && root.page.ready
                anchors.fill: parent
                contentHeight: body.height + 40
                boundsBehavior: Flickable.DragAndOvershootBounds
                clip: true
                property bool pullArmed: false
                onVerticalOvershootChanged: if (dragging && verticalOvershoot < -64) pullArmed = true
                onDraggingChanged: {
                    if (!dragging && pullArmed) {
                        pullArmed = false;
                        root.page.reload();
                    }
                }
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                Column {
                    id: body
                    x: 16
                    y: 8
                    width: list.width - 32
                    spacing: 0

                    SummaryFigures {
                        width: parent.width
                        figures: root.page ? root.page.figures : ({})
                        strings: root.strings
                        onCompareToggled: on => root.page.setCompare(on)
                        onRetry: root.page.reload()
                        onSeeAllProducts: root.openTopProducts()
                        onSeeAllCategories: root.openCategories()
                    }
                    Item { width: 1; height: 24 }
                    Text {
                        width: parent.width
                        text: root.strings.summaryStockTitle || ""
                        font: Theme.font(Theme.TitleSmall, { weight: 600 })
                        color: Theme.colors.onSurface
                        wrapMode: Text.Wrap
                    }
                    Item { width: 1; height: 2 }
                    Text {
                        width: parent.width
                        text: root.strings.summaryStockSubtitle || ""
                        font: Theme.bodySmall
                        color: Theme.colors.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                    Item { width: 1; height: 8 }
                    SummaryStockPanels {
                        width: parent.width
                        stock: root.page ? root.page.stock : ({})
                        strings: root.strings
                        wide: root.wide
                    }
                    Item { width: 1; height: 20 }
                    Text {
                        width: parent.width
                        text: root.strings.summaryFootnote || ""
                        font: Theme.bodySmall
                        color: Theme.colors.onSurfaceVariant
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
