import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui
import "qrc:/varnoq/features/scanner/qml/Scanner.js" as Scanner

// The frame of the goods-receiving and stock-count pages: header with back,
// the two tabs, the search and product list or the history, and the right
// pane (wide) or the sliding draft panel (phone). Every rule lives in the
// page controller; this file only lays it out and forwards what is done.
FocusScope {
    id: root

    required property QtObject page
    property string mode: "incoming"
    property string title
    property var segments: []
    property Component summaryPane
    property Component panelContent
    property string discardTitle
    property string discardBody
    property string historyIcon
    property string historyEmptyTitle
    property string historyEmptyMessage
    property string pickTitle
    property string pickMessage
    signal closed()

    readonly property bool wide: Theme.isWideLayout(width)
    readonly property var t: page ? page.text : ({})
    property int overlays: 0
    // The scanner route lies over the page.
    property bool scanning: false
    // The catalogue's controllers, for its product wizard (none in tests).
    readonly property QtObject catalog: typeof shell !== "undefined" && shell && page && page.wizardAvailable
                                        ? shell.createController("CatalogControllers", root) : null

    focus: true
    Binding { target: root.page; property: "wide"; value: root.wide; when: root.page !== null }
    Binding { target: root.page; property: "covered"; value: root.overlays > 0 || discard.visible; when: root.page !== null }
    Component.onCompleted: forceActiveFocus()
    Component.onDestruction: if (page) page.dispose()

    // A request to leave: close, stay, or ask first.
    function back() {
        if (root.overlays > 0)
            return; // a sheet or the wizard page lies over the page and answers first
        const answer = root.page.backRequest();
        if (answer === 0)
            root.closed();
        else if (answer === 2)
            discard.open();
    }
    function showSheet(component, properties) {
        root.overlays += 1;
        return Overlays.showAppSheet(root, component, properties).then(result => {
            root.overlays -= 1;
            root.forceActiveFocus();
            return result;
        });
    }
    function openEntry(key) {
        const detail = root.page.openHistory(key);
        if (!root.wide && detail && detail.id)
            showSheet(detailSheet, { detail: detail, mode: root.mode, t: root.t });
    }

    Keys.onEscapePressed: root.back()

    Connections {
        target: root.page
        function onSnackBar(message, error, action) {
            const options = { error: error };
            if (action.length > 0)
                options.action = { label: action, onTriggered: () => root.page.showHistory() };
            Overlays.showAppSnackBar(root, message, options);
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    Component { id: detailSheet; StockHistoryDetail {} }

    StockDiscardDialog {
        id: discard
        title: root.discardTitle
        body: root.discardBody
        cancelLabel: root.t.commonCancel || ""
        confirmLabel: root.t.stockDiscard || ""
        onAnswered: yes => {
            if (yes && root.page && root.page.shown)
                root.closed();
            root.forceActiveFocus();
        }
    }

    Component {
        id: headerPart
        PageHeader {
            title: root.title
            subtitle: root.page.subtitle
            leading: IconButton {
                objectName: "stockBack"
                iconName: "arrow-left"
                tooltip: root.t.stockBack
                enabled: !root.page.saving
                onClicked: root.back()
            }
        }
    }
    Component {
        id: selectorPart
        Item {
            implicitHeight: toggle.implicitHeight + 8
            SegmentedToggle {
                id: toggle
                objectName: "stockTabs"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                segments: root.segments
                selected: root.page.tab
                onChanged: value => root.page.setTab(value)
            }
        }
    }
    Component {
        id: mainPart
        Item {
            StockDraftView {
                anchors.fill: parent
                visible: root.page.tab === 0
                page: root.page
                mode: root.mode
                bottomPadding: root.wide ? 20 : (root.page.draftEmpty ? 12 : 96)
            }
            StockHistoryList {
                anchors.fill: parent
                visible: root.page.tab === 1
                page: root.page
                icon: root.historyIcon
                emptyTitle: root.historyEmptyTitle
                emptyMessage: root.historyEmptyMessage
                onOpen: key => root.openEntry(key)
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.page !== null
        sourceComponent: root.wide ? wideBody : phoneBody
    }

    Component {
        id: wideBody
        RowLayout {
            spacing: 0
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0
                Loader { Layout.fillWidth: true; sourceComponent: headerPart }
                Loader { Layout.fillWidth: true; sourceComponent: selectorPart }
                Loader { Layout.fillWidth: true; Layout.fillHeight: true; sourceComponent: mainPart }
            }
            Rectangle {
                objectName: "stockPane"
                Layout.fillHeight: true
                Layout.preferredWidth: Theme.detailPaneWidth(root.width)
                color: Theme.colors.surface
                Rectangle { width: 1; height: parent.height; color: Theme.hairline }
                Loader {
                    anchors.fill: parent
                    anchors.leftMargin: 1
                    sourceComponent: root.page.tab === 1 ? historyPane
                                   : root.page.wizardOpen ? wizardPane : root.summaryPane
                }
            }
        }
    }

    Component {
        id: wizardPane
        Loader {
            id: paneLoader
            Component.onCompleted: {
                if (!root.catalog)
                    return;
                const controller = root.catalog.createWizard(paneLoader, {
                    embedded: true,
                    initialBarcode: root.page.wizardBarcode,
                    initialName: root.page.wizardName,
                    initialTracked: true,
                    hideOpeningStock: true
                });
                setSource(root.page.wizardPaneUrl, { controller: controller, catalog: root.catalog });
            }
            Connections {
                target: paneLoader.item
                ignoreUnknownSignals: true
                function onCreated(productId) { root.page.acceptCreated(productId); }
                function onClosed() { root.page.closeWizard(); }
            }
        }
    }

    Component {
        id: historyPane
        Item {
            readonly property var detail: root.page.selectedDetail
            EmptyState {
                anchors.centerIn: parent
                visible: !parent.detail.id
                icon: root.historyIcon
                title: root.pickTitle
                message: root.pickMessage
            }
            StockHistoryDetail {
                anchors.fill: parent
                visible: !!parent.detail.id
                detail: parent.detail
                mode: root.mode
                t: root.t
                onCloseRequested: root.page.closeDetail()
            }
        }
    }

    Component {
        id: phoneBody
        PhonePanelBody {
            header: Loader { sourceComponent: headerPart; height: item ? item.implicitHeight : 0 }
            selector: Loader { sourceComponent: selectorPart; height: item ? item.implicitHeight : 0 }
            view: Loader { sourceComponent: mainPart }
            panel: root.page.tab === 0 && !root.page.draftEmpty ? root.panelContent : null
            expanded: root.page.panelOpen
            drag: root.page.panelDrag
            onPanelClosed: root.page.panelLeft()
        }
    }

    // The catalogue's wizard as a page over this one (phone, and products
    // made for codes the camera did not know).
    Loader {
        id: wizardPage
        anchors.fill: parent
        z: 10
        active: root.catalog !== null
        source: active ? shell.screenUrl("ProductWizard") : ""
        onLoaded: item.catalog = root.catalog
    }
    Connections {
        target: root.page ? root.page.wizardBridge : null
        ignoreUnknownSignals: true
        function onRequested(options) {
            if (!wizardPage.item) {
                root.page.wizardBridge.finish("");
                return;
            }
            root.overlays += 1;
            // Asked from the scanner route (a product for an unknown code):
            // the wizard goes over the route, which takes the keys back after.
            if (root.scanning) {
                wizardPage.parent = Overlays.hostOf(root);
                wizardPage.z = 2000;
            }
            wizardPage.item.openWith(options);
        }
    }
    Connections {
        target: wizardPage.item
        ignoreUnknownSignals: true
        function onFinished(productId) {
            root.overlays = Math.max(0, root.overlays - 1);
            const overScanner = wizardPage.parent !== root;
            wizardPage.parent = root;
            wizardPage.z = 10;
            root.page.wizardBridge.finish(productId);
            if (!overScanner)
                root.forceActiveFocus();
        }
    }

    // The scan button: checkout's scanner route in session mode over the
    // page; its answer goes back to the page through the scan bridge, which
    // owns the session.
    Connections {
        target: root.page ? root.page.scanBridge : null
        ignoreUnknownSignals: true
        function onRequested(session) {
            root.overlays += 1;
            root.scanning = true;
            Scanner.openScanRoute(root, session).then(codes => {
                root.scanning = false;
                root.overlays = Math.max(0, root.overlays - 1);
                if (root.page)
                    root.page.scanBridge.finish(codes === undefined ? null : codes);
                root.forceActiveFocus();
            });
        }
    }
}
