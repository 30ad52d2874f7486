import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The settings tab: one scrolling page of cards, two columns on a window
// of 1024 px and wider. Every text comes from the controller's live values.
Rectangle {
    id: root
    objectName: "settingsScreen"

    readonly property QtObject page: shell.createController("SettingsScreen", root)
    readonly property var t: page.text
    readonly property real windowWidth: root.Window.window ? root.Window.window.width : root.width
    readonly property bool wide: Theme.isWideLayout(windowWidth)

    color: Theme.pageBackground

    function hasScreen(name) { return String(shell.screenUrl(name)).length > 0 }

    // The controller opens its panes at the right of a wide window, else
    // as bottom sheets.
    Binding { target: root.page; property: "wide"; value: root.wide }

    Component { id: printerSheet; PrinterSheet {} }
    Connections {
        target: root.page
        function onMessage(text) { Overlays.showAppSnackBar(root, text) }
        function onResetConfirmRequested(texts) {
            Overlays.showTypedConfirm(root, texts).then(answer => root.page.answerReset(answer));
        }
        function onPrinterSheetRequested() {
            Overlays.showAppSheet(root, printerSheet, { controller: root.page.createPrinterSheet() });
        }
        function onSidePaneShown(url, controller) {
            const component = Qt.createComponent(url);
            if (component.status !== Component.Ready) {
                console.warn(component.errorString());
                root.page.sidePaneClosed(controller);
                return;
            }
            Overlays.showSidePane(root, component, { controller: controller, side: true })
                .then(() => root.page.sidePaneClosed(controller));
        }
        function onPageShown(url, controller) {
            ownPage.setSource(url, { controller: controller });
            ownPageClose.target = controller;
        }
        function onPageRequested(name) {
            if (root.hasScreen(name))
                pageLoader.source = shell.screenUrl(name);
        }
        function onPhoneVerificationRequested(phone) {
            if (root.phoneSheet)
                root.phoneSheet.open(phone);
        }
    }
    // Opens the phone verification sheet over this screen.
    readonly property QtObject phoneSheet: root.hasScreen("PhoneVerificationSheet")
        ? shell.createController("PhoneVerificationSheet", root) : null
    Connections {
        target: root.phoneSheet
        function onFinished(verified) { root.page.phoneVerificationDone(verified); }
    }

    Flickable {
        id: scroller
        objectName: "settingsScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: grid.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        GridLayout {
            id: grid
            objectName: "settingsGrid"
            x: (scroller.width - width) / 2
            y: 24
            width: Math.min(880, scroller.width - 32)
            columns: root.wide ? 2 : 1
            columnSpacing: 16
            rowSpacing: 16

            // Group A: shop, appearance, account, access.
            ColumnLayout {
                objectName: "settingsGroupA"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 16

                ShopCard {
                    Layout.fillWidth: true
                    page: root.page
                }
                SettingsCard {
                    SettingsRow {
                        objectName: "rowAppearance"
                        icon: "palette"
                        title: root.t.setAppearance
                        subtitle: root.t.setBrandColor
                        trailing: Rectangle {
                            objectName: "brandDot"
                            width: 20
                            height: 20
                            radius: 10
                            color: root.page.brandColor
                        }
                        onClicked: root.page.openBrandColor()
                    }
                }
                SettingsCard {
                    objectName: "accountCard"
                    visible: root.page.accountShown
                    title: root.t.setAccount
                    SettingsRow {
                        icon: "envelope-simple"
                        title: root.t.setEmail
                        subtitle: root.page.email
                        caret: false
                        tappable: false
                        trailing: VarnoqIcon {
                            visible: root.page.emailVerified
                            icon: "seal-check"
                            size: 20
                            color: Theme.colors.primary
                        }
                    }
                    SettingsRow {
                        objectName: "rowPhone"
                        divided: true
                        icon: root.page.phoneVerified ? "phone" : "warning"
                        title: root.t.setPhone
                        subtitle: root.page.phoneText
                        caret: root.page.phoneTappable
                        tappable: root.page.phoneTappable && root.hasScreen("PhoneVerificationSheet")
                        trailing: VarnoqIcon {
                            visible: root.page.phoneVerified
                            icon: "seal-check"
                            size: 20
                            color: Theme.colors.primary
                        }
                        onClicked: root.page.verifyPhone()
                    }
                }
                SettingsCard {
                    objectName: "accessCard"
                    visible: !root.page.demoMode
                    title: root.t.setAccessCard
                    SettingsRow {
                        objectName: "rowStaff"
                        icon: "users"
                        title: root.t.setStaff
                        subtitle: root.page.staffText
                        onClicked: root.page.openStaff()
                    }
                    SettingsRow {
                        objectName: "rowTills"
                        divided: true
                        icon: "cash-register"
                        title: root.t.setTills
                        subtitle: root.page.tillsText
                        caret: root.hasScreen("TillsPage")
                        tappable: root.hasScreen("TillsPage")
                        onClicked: root.page.openTills()
                    }
                    SettingsRow {
                        objectName: "rowOwnerPin"
                        visible: root.page.ownerLockLoaded
                        divided: true
                        icon: root.page.hasOwnerLock ? "lock-key" : "lock"
                        title: root.page.hasOwnerLock ? root.t.setOwnerPinChange : root.t.setOwnerPinSet
                        subtitle: root.page.hasOwnerLock ? root.t.setOwnerPinChangeBody : root.t.setOwnerPinSetBody
                        onClicked: root.page.ownerPin()
                    }
                    SettingsRow {
                        objectName: "rowCashierAccess"
                        divided: true
                        icon: "shield-check"
                        title: root.t.setCashierAccess
                        subtitle: root.page.cashierAccessText
                        onClicked: root.page.cashierAccess()
                    }
                }
            }

            // Group B: tax, products, backup, printer, sync, danger, about.
            ColumnLayout {
                objectName: "settingsGroupB"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 16

                SettingsCard {
                    SettingsRow {
                        objectName: "rowTax"
                        icon: "percent"
                        title: root.t.setTax
                        subtitle: root.page.taxText
                        onClicked: root.page.openTax()
                    }
                }
                SettingsCard {
                    title: root.t.setProductsCard
                    SettingsRow {
                        objectName: "rowLowStock"
                        icon: "package"
                        title: root.t.setLowStock
                        subtitle: root.page.lowStockText
                        onClicked: root.page.lowStock()
                    }
                    SettingsRow {
                        objectName: "rowImport"
                        visible: root.hasScreen("CatalogueImport")
                        divided: true
                        icon: "upload-simple"
                        title: root.t.setImport
                        subtitle: root.t.setImportBody
                        onClicked: root.page.importProducts()
                    }
                }
                Loader {
                    objectName: "backupPanel"
                    Layout.fillWidth: true
                    active: !root.page.demoMode && root.hasScreen("BackupPanel")
                    visible: active
                    source: active ? shell.screenUrl("BackupPanel") : ""
                }
                SettingsCard {
                    title: root.t.setPrinterCard
                    SettingsRow {
                        objectName: "rowPrinter"
                        icon: "printer"
                        title: root.page.printerTitle
                        subtitle: root.page.printerSubtitle
                        onClicked: root.page.openPrinter()
                    }
                    SettingsRow {
                        objectName: "rowReceipt"
                        divided: true
                        icon: "receipt"
                        title: root.t.setReceipt
                        subtitle: root.page.receiptSubtitle
                        onClicked: root.page.openReceipt()
                    }
                }
                Loader {
                    objectName: "syncPanel"
                    Layout.fillWidth: true
                    active: !root.page.demoMode && root.hasScreen("SyncSettingsPanel")
                    visible: active
                    source: active ? shell.screenUrl("SyncSettingsPanel") : ""
                }
                SettingsCard {
                    objectName: "dangerCard"
                    visible: !root.page.demoMode
                    title: root.t.setDangerCard
                    SettingsRow {
                        objectName: "rowReset"
                        icon: "trash"
                        danger: true
                        title: root.t.setReset
                        subtitle: root.t.setResetBody
                        caret: false
                        tappable: !root.page.resetting
                        onClicked: root.page.resetData()
                    }
                }
                Loader {
                    objectName: "aboutPanel"
                    Layout.fillWidth: true
                    active: root.hasScreen("AboutPanel")
                    visible: active
                    source: active ? shell.screenUrl("AboutPanel") : ""
                }
            }
        }
    }

    // This area's full pages (receipt, staff), each over its controller.
    Loader {
        id: ownPage
        objectName: "settingsOwnPage"
        anchors.fill: parent
        visible: status === Loader.Ready
        z: 9
        onLoaded: item.forceActiveFocus()
    }
    Connections {
        id: ownPageClose
        target: null
        ignoreUnknownSignals: true
        function onCloseRequested() { ownPage.source = "" }
    }

    // Full pages of other areas opened by name; each says closed() when done.
    Loader {
        id: pageLoader
        objectName: "settingsPageLoader"
        anchors.fill: parent
        // An empty source unloads the page; `active` bound to the source was
        // a binding loop (a Loader made inactive touches its source).
        visible: status === Loader.Ready
        z: 10
        Connections {
            target: pageLoader.item
            ignoreUnknownSignals: true
            function onClosed() { pageLoader.source = "" }
        }
    }
}
