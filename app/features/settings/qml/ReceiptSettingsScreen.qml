import QtQuick
import QtQuick.Layouts
import Varnoq.Ui
import "qrc:/varnoq/features/history/qml" as History

// The receipt page: controls beside (wide) or under (phone) the sample
// receipt. Closing saves a footer that is still waiting.
FocusScope {
    id: root

    property var controller
    property var sheet
    readonly property var t: controller.text
    readonly property real windowWidth: root.Window.window ? root.Window.window.width : root.width
    readonly property bool wide: Theme.isWideLayout(windowWidth)

    Keys.onEscapePressed: root.controller.close()
    // However the page goes, a footer still waiting is saved.
    Component.onDestruction: if (root.controller) root.controller.close()

    Component { id: printerSheet; PrinterSheet {} }
    Component { id: tipsSheet; ReceiptLogoTipsSheet {} }
    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result) }
        function onMessage(text) { Overlays.showAppSnackBar(root, text) }
        function onPrinterSheetRequested() {
            Overlays.showAppSheet(root, printerSheet, { controller: root.controller.createPrinterSheet() });
        }
        function onTipsRequested() {
            Overlays.showAppSheet(root, tipsSheet, { controller: root.controller.createTipsSheet() });
        }
    }

    Rectangle { anchors.fill: parent; color: Theme.pageBackground }

    Rectangle {
        id: bar
        width: parent.width
        height: 56
        color: Theme.colors.surface
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.hairline }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 16
            spacing: 8
            IconButton {
                objectName: "receiptBack"
                iconName: "arrow-left"
                tooltip: root.t.staffBack
                onClicked: root.controller.close()
            }
            Text {
                Layout.fillWidth: true
                text: root.t.setReceipt
                font: Theme.font(Theme.TitleLarge, { weight: 600 })
                color: Theme.colors.onSurface
                elide: Text.ElideRight
            }
        }
    }

    Component {
        id: controls
        ColumnLayout {
            spacing: 16
            Panel {
                Layout.fillWidth: true
                padding: 16
                ColumnLayout {
                    width: parent.width
                    spacing: 10
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            Layout.fillWidth: true
                            text: root.t.setReceiptLogo
                            font: Theme.font(Theme.TitleSmall, { weight: 600 })
                            color: Theme.colors.onSurface
                        }
                        TextButton {
                            objectName: "logoTips"
                            text: root.t.setLogoTips
                            onClicked: root.controller.openTips()
                        }
                    }
                    Text {
                        objectName: "logoDescription"
                        Layout.fillWidth: true
                        text: root.controller.logoDescription
                        font: Theme.bodySmall
                        color: Theme.colors.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        OutlinedButton {
                            objectName: "receiptLogoPick"
                            iconName: "image"
                            text: root.controller.pickLabel
                            enabled: !root.controller.busy
                            onClicked: root.controller.pickLogo()
                        }
                        TextButton {
                            objectName: "receiptLogoRemove"
                            visible: root.controller.removeLabel.length > 0
                            text: root.controller.removeLabel
                            enabled: !root.controller.busy
                            onClicked: root.controller.removeLogo()
                        }
                    }
                }
            }
            Panel {
                Layout.fillWidth: true
                padding: 16
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    Text {
                        Layout.fillWidth: true
                        text: root.t.setFooter
                        font: Theme.font(Theme.TitleSmall, { weight: 600 })
                        color: Theme.colors.onSurface
                    }
                    Text {
                        Layout.fillWidth: true
                        text: root.t.setFooterHint
                        font: Theme.bodySmall
                        color: Theme.colors.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                    AppTextArea {
                        objectName: "receiptFooter"
                        Layout.fillWidth: true
                        label: root.t.setFooter
                        maxLines: 2
                        text: root.controller.footer
                        onTextEdited: root.controller.footer = text
                    }
                }
            }
            Panel {
                Layout.fillWidth: true
                padding: 16
                RowLayout {
                    width: parent.width
                    spacing: 12
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: root.t.setPaperWidth
                            font: Theme.font(Theme.TitleSmall, { weight: 600 })
                            color: Theme.colors.onSurface
                        }
                        Text {
                            objectName: "paperHint"
                            Layout.fillWidth: true
                            text: root.controller.columns === 48 ? root.t.setPaper80 : root.t.setPaper58
                            font: Theme.bodySmall
                            color: Theme.colors.onSurfaceVariant
                            wrapMode: Text.Wrap
                        }
                    }
                    SegmentedToggle {
                        objectName: "paperToggle"
                        Layout.preferredWidth: 160
                        Layout.maximumWidth: 160
                        segments: [{ value: 32, label: "58" }, { value: 48, label: "80" }]
                        selected: root.controller.columns
                        onChanged: value => root.controller.setColumns(value)
                    }
                }
            }
            Panel {
                Layout.fillWidth: true
                padding: 4
                ColumnLayout {
                    width: parent.width
                    spacing: 0
                    SettingsRow {
                        objectName: "receiptPrinter"
                        icon: "printer"
                        title: root.t.setPrinter
                        subtitle: root.controller.hasPrinter ? root.t.setPrinterReady : root.t.setPrinterHint
                        onClicked: root.controller.openPrinter()
                    }
                    SettingsRow {
                        visible: root.controller.hasPrinter
                        divided: true
                        icon: "lightning"
                        title: root.t.setAutoPrint
                        subtitle: root.t.setAutoPrintBody
                        caret: false
                        trailing: AppSwitch {
                            objectName: "autoPrintSwitch"
                            checked: root.controller.autoPrint
                            onToggled: on => root.controller.setAutoPrint(on)
                        }
                        onClicked: root.controller.setAutoPrint(!root.controller.autoPrint)
                    }
                    TextButton {
                        objectName: "testPrint"
                        visible: root.controller.hasPrinter
                        Layout.leftMargin: 8
                        Layout.bottomMargin: 8
                        text: root.t.setTestPrint
                        onClicked: root.controller.testPrint()
                    }
                }
            }
        }
    }

    Component {
        id: sample
        Item {
            implicitHeight: root.controller.sampleState === "ready" ? paper.implicitHeight + 32 : 280
            BusyIndicatorLike {
                anchors.centerIn: parent
                visible: root.controller.sampleState === "loading"
            }
            EmptyState {
                objectName: "sampleEmpty"
                anchors.fill: parent
                visible: root.controller.sampleState === "empty"
                icon: "receipt"
                title: root.t.setSampleEmptyTitle
                message: root.t.setSampleEmptyBody
            }
            History.ReceiptPaper {
                id: paper
                objectName: "samplePaper"
                visible: root.controller.sampleState === "ready"
                y: 16
                width: parent.width
                paper: root.controller.paper
            }
        }
    }

    Item {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        // Wide: controls at the left, the sample at the right.
        Row {
            visible: root.wide
            anchors.fill: parent
            Flickable {
                width: 380 + 32
                height: parent.height
                contentHeight: wideControls.implicitHeight + 32
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Loader {
                    id: wideControls
                    active: root.wide
                    x: 16
                    y: 16
                    width: 380
                    sourceComponent: controls
                }
            }
            Rectangle { width: 1; height: parent.height; color: Theme.hairline }
            Flickable {
                width: parent.width - 380 - 33
                height: parent.height
                contentHeight: wideSample.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Loader {
                    id: wideSample
                    active: root.wide
                    width: parent.width
                    sourceComponent: sample
                }
            }
        }
        // Phone: the sample first, the controls under it.
        Flickable {
            visible: !root.wide
            anchors.fill: parent
            contentHeight: phoneColumn.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ColumnLayout {
                id: phoneColumn
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 16
                Loader {
                    active: !root.wide
                    Layout.fillWidth: true
                    sourceComponent: sample
                }
                Loader {
                    active: !root.wide
                    Layout.fillWidth: true
                    sourceComponent: controls
                }
            }
        }
    }
}
