import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui
import "qrc:/varnoq/features/scanner/qml/Scanner.js" as Scanner

// The "Kasir" tab. Wide: the products beside a fixed cart pane that follows
// the sale's stages. Narrow: a cart panel slides over the products and the
// payment opens on a charge screen. Every rule is the controller's.
FocusScope {
    id: root
    objectName: "checkoutScreen"

    readonly property QtObject page: shell.createController("CheckoutScreen", root)
    readonly property bool wide: Theme.isWideLayout(width)
    readonly property bool compact: Theme.isCompactHeader(width, height)
    property Item searchField: null
    property var charge: null

    focus: true
    Binding { target: root.page; property: "wide"; value: root.wide }
    Component.onDestruction: if (page) page.close()

    function focusSearch() {
        if (root.searchField)
            root.searchField.forceActiveFocus();
    }
    function overlay(promise) {
        root.page.overlayOpened();
        return promise.then(result => { root.page.overlayClosed(); return result; },
                            error => { root.page.overlayClosed(); throw error; });
    }

    Shortcut {
        sequences: ["F2", "Ctrl+F", "Meta+F"]
        autoRepeat: true
        context: Qt.WindowShortcut
        enabled: root.visible && root.enabled && !root.charge
        onActivated: if (root.page.focusSearch()) root.focusSearch()
    }
    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        enabled: root.visible && root.enabled && !root.charge && root.page.stage !== 1
        onActivated: root.page.escape()
    }
    Keys.onBackPressed: event => { event.accepted = true; root.page.back(); }

    Component { id: oversellDialog; OversellDialog {} }
    Component { id: customItemSheet; CustomItemSheet {} }
    Component { id: heldSheet; HeldCartsSheet {} }
    Component { id: noteSheet; OrderNoteSheet {} }
    Component { id: chargeScreen; CheckoutChargeScreen {} }

    Connections {
        target: root.page
        function onSnackBar(text, error) { Overlays.showAppSnackBar(root, text, { error: error }); }
        function onOversellRequested(question) {
            root.page.overlayOpened();
            const dialog = oversellDialog.createObject(root, { question: question });
            dialog.answered.connect(yes => {
                root.page.overlayClosed();
                root.page.answerOversell(yes);
                Qt.callLater(() => { dialog.destroy(); root.page.releaseSurface(question); });
            });
            dialog.open();
        }
        function onCustomItemRequested(sheet) {
            root.overlay(Overlays.showAppSheet(root, customItemSheet, { controller: sheet }))
                .then(() => Qt.callLater(() => root.page.releaseSurface(sheet)));
        }
        function onScanRouteRequested(session) {
            root.overlay(Scanner.openScanRoute(root, session)).then(codes => {
                root.page.scanFinished(codes === undefined ? [] : codes);
                Qt.callLater(() => root.page.releaseSurface(session));
            });
        }
        function onHeldSheetRequested() {
            root.overlay(Overlays.showAppSheet(root, heldSheet, { page: root.page }));
        }
        function onNoteSheetRequested(note) {
            root.overlay(Overlays.showAppSheet(root, noteSheet, { note: note, maxLength: root.page.noteMaxLength, texts: root.page.text }))
                .then(result => root.page.noteSheetClosed(result === undefined ? null : result));
        }
        function onChargeRequested() {
            const host = Overlays.hostOf(root);
            root.charge = chargeScreen.createObject(host, { page: root.page, hero: payHero });
            payHero.fly(true);
            root.charge.closed.connect(() => {
                const c = root.charge;
                root.charge = null;
                Qt.callLater(() => c.destroy());
            });
        }
        function onFocusSearchRequested() { root.focusSearch(); }
        function onSearchCleared() { if (root.searchField) root.searchField.clear(); }
        function onSearchSelectAll() { if (root.searchField) root.searchField.selectAll(); }
        function onSearchBlurred() { if (root.searchField && root.searchField.activeFocus) root.forceActiveFocus(); }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    // The pay button flying between the cart panel and the charge screen;
    // it moves over the window while it flies.
    PayHeroFlight {
        id: payHero
        objectName: "payHero"
    }

    Component {
        id: menu
        CheckoutMenu {
            page: root.page
            compact: root.compact
            wide: root.wide
            onSearchFieldReady: field => root.searchField = field
        }
    }

    RowLayout {
        visible: root.wide
        anchors.fill: parent
        spacing: 0
        DimmedPane {
            Layout.fillWidth: true
            Layout.fillHeight: true
            dimmed: root.page.stage === 1
            onTapped: if (!root.page.completing) root.page.flow.backToCart()
            Loader {
                anchors.fill: parent
                active: root.wide
                sourceComponent: menu
            }
        }
        Rectangle {
            objectName: "cartPane"
            Layout.fillHeight: true
            Layout.preferredWidth: Theme.detailPaneWidth(root.width)
            color: Theme.colors.surfaceContainerLowest
            Rectangle {
                width: 1
                height: parent.height
                color: Theme.alpha(Theme.colors.outlineVariant, 0.7)
            }
            CartStageContent {
                anchors.fill: parent
                anchors.leftMargin: 1
                page: root.page
                active: root.wide
            }
        }
    }

    CheckoutPhoneLayout {
        visible: !root.wide
        anchors.fill: parent
        page: root.page
        hero: payHero
        active: !root.wide
        menu: menu
    }
}
