import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// One product's detail, or in its place the adjustment, the edit form or
// the full history. Shown in the side pane (wide) or a sheet (narrow).
Item {
    id: root

    property QtObject catalog: null
    required property string productId
    readonly property QtObject c: catalog ? catalog.createDetail(root, productId) : null

    objectName: "productDetail"
    // In a sheet the pane is as high as its view needs (the sheet keeps it
    // within its limit and follows changes with its size animation); the
    // full history takes all the sheet allows. The side pane fills its
    // height whatever this says.
    implicitHeight: !view.item ? 560
        : root.c && root.c.view === "log" ? 100000
        : view.item.implicitHeight
    // Asked of the sheet around it.
    readonly property bool animatesSheetSize: true

    Connections {
        target: root.c
        function onConfirmDeactivate() { deactivateDialog.open() }
    }

    Loader {
        id: view
        anchors.fill: parent
        sourceComponent: !root.c || !root.c.found ? loadingView
            : root.c.view === "adjust" ? adjustView
            : root.c.view === "edit" ? editView
            : root.c.view === "log" ? logView : detailView
    }

    Component {
        id: loadingView
        ColumnLayout {
            PaneHeader { Layout.fillWidth: true; title: root.c ? root.c.loadingTitle : "" }
            BusyIndicator { Layout.alignment: Qt.AlignCenter; Layout.fillHeight: true; running: true }
        }
    }
    Component {
        id: adjustView
        AdjustStockPane {
            id: owner1
            controller: root.catalog.createAdjust(owner1, root.productId)
            onFinished: root.c.back()
        }
    }
    Component {
        id: editView
        ProductFormPane {
            id: owner2
            catalog: root.catalog
            controller: root.catalog.createForm(owner2, root.productId)
            onDone: root.c.editDone()
            onCancelled: root.c.back()
        }
    }
    Component {
        id: logView
        ProductHistoryView {
            id: owner3
            pane: true
            controller: root.catalog.createHistory(owner3, root.productId, true)
            onBack: root.c.back()
        }
    }
    Component {
        id: detailView
        ColumnLayout {
            readonly property var s: root.c.summary
            spacing: 0
            PaneHeader {
                Layout.fillWidth: true
                title: parent.s.name
                actions: AppSwitch {
                    objectName: "productActiveSwitch"
                    checked: root.c.summary.active
                    Accessible.name: root.c.summary.activeTooltip
                    ToolTip.text: root.c.summary.activeTooltip
                    ToolTip.visible: activeHover.hovered
                    HoverHandler { id: activeHover }
                    onToggled: on => root.c.toggleActive(on)
                }
            }
            Flickable {
                objectName: "detailBody"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: contentHeight
                contentHeight: body.implicitHeight + 24
                clip: true
                ColumnLayout {
                    id: body
                    x: 20
                    width: parent.width - 40
                    spacing: 14
                    Item { height: 4 }
                    // fnb photo
                    Rectangle {
                        visible: root.c.fnb
                        Layout.alignment: Qt.AlignHCenter
                        width: 112; height: 112; radius: 20
                        color: Theme.colors.surface
                        border.color: Theme.alpha(Theme.colors.outline, 0.8)
                        ProductImage {
                            anchors.fill: parent
                            imageKey: root.c.summary.imageFile
                            size: 112
                            radius: 20
                            placeholder: Column {
                                spacing: 4
                                Item { width: 1; height: 30 }
                                VarnoqIcon { anchors.horizontalCenter: parent.horizontalCenter; icon: "image"; size: 26; color: Theme.colors.onSurfaceVariant }
                                Text { anchors.horizontalCenter: parent.horizontalCenter; text: root.c.text.noPhoto; font: Theme.labelSmall; color: Theme.colors.onSurfaceVariant }
                            }
                        }
                    }
                    Panel {
                        Layout.fillWidth: true
                        padding: 16
                        Column {
                            id: figures
                            width: parent.width
                            spacing: 12
                            readonly property real half: (width - 16) / 2
                            Row {
                                spacing: 16
                                Metric { visible: !root.c.fnb && root.c.summary.tracked; width: figures.half; label: root.c.text.currentStock; value: root.c.summary.stockText; emphasised: true }
                                Metric { width: figures.half; label: root.c.text.sellingPrice; value: root.c.summary.priceText; emphasised: root.c.fnb }
                                Metric { visible: root.c.fnb; width: figures.half; label: root.c.text.menuStatus; value: root.c.summary.menuStatus; color: root.c.summary.soldOut ? Theme.colors.error : "transparent" }
                            }
                            Rectangle { visible: root.c.fnb && root.c.summary.tracked; width: parent.width; height: 1; color: Theme.hairline }
                            Metric { visible: root.c.fnb && root.c.summary.tracked; width: figures.half; label: root.c.text.currentStock; value: root.c.summary.stockText; emphasised: true }
                            Rectangle { visible: root.c.summary.costText !== undefined; width: parent.width; height: 1; color: Theme.hairline }
                            Row {
                                visible: root.c.summary.costText !== undefined
                                spacing: 16
                                Metric { width: figures.half; label: root.c.text.cost; value: root.c.summary.costText || "" }
                                Metric {
                                    width: figures.half
                                    label: root.c.text.profitPerItem
                                    value: root.c.summary.profitText || ""
                                    hint: root.c.summary.profitHint || ""
                                    color: root.c.summary.profitNegative ? Theme.colors.error : "transparent"
                                }
                            }
                        }
                    }
                    StatusPill {
                        visible: root.c.summary.pillLabel !== undefined
                        label: root.c.summary.pillLabel || ""
                        readonly property color tone: root.c.summary.pillRole === "error" ? Theme.colors.error : Theme.colors.tertiary
                        foreground: tone
                        background: Theme.alpha(tone, 0.12)
                    }
                    // The lines stand in a positioner, not in the layout
                    // itself: they are made anew on every change of the
                    // product (a save, a sale, a count), and a layout that
                    // holds a Repeater's rows directly can still lay out a
                    // row after it was destroyed.
                    Column {
                        visible: summaryLines.count > 0
                        Layout.fillWidth: true
                        spacing: 14
                        Repeater {
                            id: summaryLines
                            model: root.c.summary.lines
                            DetailRow {
                                required property var modelData
                                width: parent ? parent.width : 0
                                icon: modelData.icon
                                label: modelData.label
                                value: modelData.value
                            }
                        }
                    }
                    OutlinedButton {
                        visible: root.c.fnb && root.c.summary.tracked
                        iconName: "sliders-horizontal"
                        text: root.c.text.adjust
                        onClicked: root.c.adjust()
                    }
                    Rectangle { visible: root.c.fnb; Layout.fillWidth: true; height: 1; color: Theme.hairline }
                    MenuSalesSection { visible: root.c.fnb; Layout.fillWidth: true; detail: root.c }
                    Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }
                    ProductHistoryView {
                        id: owner4
                        Layout.fillWidth: true
                        pane: false
                        controller: root.catalog.createHistory(owner4, root.productId, false)
                        onViewAll: root.c.viewLog()
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }
            GridLayout {
                id: footer
                Layout.fillWidth: true
                Layout.margins: 16
                columns: width >= 360 && root.c.summary.secondary ? 2 : 1
                columnSpacing: 12
                rowSpacing: 8
                FilledButton {
                    objectName: "detailPrimary"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    iconName: root.c.summary.primary.icon
                    text: root.c.summary.primary.label
                    onClicked: {
                        const a = root.c.summary.primary.action
                        if (a === "adjust") root.c.adjust()
                        else if (a === "edit") root.c.edit()
                        else if (a === "available") root.c.toggleSoldOut(false)
                        else root.c.toggleSoldOut(true)
                    }
                }
                OutlinedButton {
                    objectName: "detailEdit"
                    visible: root.c.summary.secondary
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    iconName: "pencil-simple"
                    text: root.c.text.edit
                    onClicked: root.c.edit()
                }
            }
        }
    }

    Dialog {
        id: deactivateDialog
        objectName: "deactivateDialog"
        background: Rectangle {
            radius: Theme.components.dialog.radius
            color: Theme.components.dialog.background
            border.width: Theme.components.dialog.borderWidth
            border.color: Theme.components.dialog.borderColor
        }
        anchors.centerIn: parent
        modal: true
        focus: true
        padding: 24
        width: Math.min(400, (parent ? parent.width : 400) - 40)
        // Title, text and answers on the dialog's own surface, as the other
        // confirmations (the plain dialog's header and footer measured their
        // heights from each other: a binding loop).
        contentItem: ColumnLayout {
            spacing: 12
            Text { Layout.fillWidth: true; text: root.c ? root.c.text.deactivateTitle : ""; wrapMode: Text.Wrap; font: Theme.font(Theme.TitleLarge, { weight: 600 }); color: Theme.colors.onSurface }
            Text { Layout.fillWidth: true; text: root.c ? root.c.text.deactivateBody : ""; wrapMode: Text.Wrap; font: Theme.bodyMedium; color: Theme.colors.onSurfaceVariant }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 8
                Item { Layout.fillWidth: true }
                TextButton { text: root.c.text.cancel; onClicked: deactivateDialog.close() }
                FilledButton { objectName: "deactivateConfirm"; text: root.c.text.deactivate; onClicked: { deactivateDialog.close(); root.c.deactivateConfirmed() } }
            }
        }
    }
}
