import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// "Atur stok": the preview of the stock after the change, the mode, the
// amount, the reason and a note.
ColumnLayout {
    id: root

    required property var controller
    signal finished()

    readonly property var c: controller
    objectName: "adjustStock"
    spacing: 0

    // Opened by a click or a key, the pane takes the keyboard: typing reaches
    // the amount, and Escape goes back as the back arrow does (it never
    // closes the sheet around the pane with the change half made).
    // Taken once the pane stands in its place: the button that opened it
    // goes away with the view it was in, and its focus with it.
    function takeKeys() {
        if (!root.visible)
            return;
        amount.forceActiveFocus();
        amount.selectAll();
    }
    Component.onCompleted: Qt.callLater(root.takeKeys)
    // A sheet around the pane may take the keys for itself as it settles
    // (after the pane took them): keys given to what holds the pane belong
    // to the pane, until it is left.
    property bool leaving: false
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const w = root.Window.window;
            const focused = w ? w.activeFocusItem : null;
            if (!focused || root.leaving || !root.visible)
                return;
            for (let p = root.parent; p; p = p.parent) {
                if (p === focused) {
                    root.takeKeys();
                    return;
                }
            }
        }
    }
    Keys.onShortcutOverride: event => { event.accepted = event.key === Qt.Key_Escape }
    Keys.onEscapePressed: event => {
        event.accepted = true;
        if (!root.c.busy) {
            root.leaving = true;
            root.c.cancel();
        }
    }

    Connections {
        target: root.c
        function onDone() { root.leaving = true; root.finished() }
        function onCancelled() { root.leaving = true; root.finished() }
        function onNotice(text) { Overlays.showAppSnackBar(root, text, { error: true }) }
    }

    PaneHeader {
        Layout.fillWidth: true
        title: root.c.text.title
        subtitle: root.c.productName
        leading: IconButton { objectName: "adjustBack"; iconName: "arrow-left"; tooltip: root.c.text.back; enabled: !root.c.busy; onClicked: root.c.cancel() }
    }
    Flickable {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: body.implicitHeight + 24
        contentHeight: body.implicitHeight + 24
        clip: true
        ColumnLayout {
            id: body
            x: 20
            width: parent.width - 40
            spacing: 16
            Item { height: 2 }
            Panel {
                Layout.fillWidth: true
                padding: 16
                ColumnLayout {
                    width: parent.width
                    spacing: 6
                    Text { text: root.c.text.currentStock; font: Theme.labelMedium; color: Theme.colors.onSurfaceVariant }
                    RowLayout {
                        spacing: 10
                        Text { objectName: "adjustCurrent"; text: root.c.currentStockText; font: Theme.titleLarge; color: Theme.colors.onSurface }
                        VarnoqIcon { icon: "arrow-right"; size: 18; color: Theme.colors.onSurfaceVariant }
                        Text {
                            objectName: "adjustResult"
                            text: root.c.resultStockText
                            font: Theme.font(Theme.TitleLarge, { weight: 700 })
                            color: root.c.resultStock < 0 ? Theme.colors.error : Theme.colors.onSurface
                        }
                        Item { Layout.fillWidth: true }
                        StatusPill {
                            objectName: "adjustDelta"
                            visible: root.c.delta !== 0
                            label: root.c.deltaText
                            background: root.c.delta > 0 ? Theme.colors.primaryContainer : Theme.colors.errorContainer
                            foreground: root.c.delta > 0 ? Theme.colors.onPrimaryContainer : Theme.colors.onErrorContainer
                        }
                    }
                }
            }
            SegmentedToggle {
                objectName: "adjustMode"
                Layout.fillWidth: true
                segments: [
                    { value: 0, label: root.c.text.modeAdd, icon: "plus" },
                    { value: 1, label: root.c.text.modeRemove, icon: "minus" },
                    { value: 2, label: root.c.text.modeSet, icon: "sliders-horizontal" }
                ]
                selected: root.c.mode
                onChanged: value => root.c.mode = value
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                IconButton { objectName: "adjustMinus"; iconName: "minus"; tooltip: root.c.text.modeRemove; enabled: root.c.canDecrement; onClicked: root.c.decrement() }
                AppTextField {
                    id: amount
                    objectName: "adjustAmount"
                    Layout.fillWidth: true
                    label: root.c.text.amount
                    horizontalAlignment: Text.AlignHCenter
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                    text: root.c.amountText
                    onTextEdited: root.c.amountText = text
                    onAccepted: if (root.c.canApply) root.c.apply()
                }
                IconButton { objectName: "adjustPlus"; iconName: "plus"; tooltip: root.c.text.modeAdd; onClicked: root.c.increment() }
            }
            Text {
                objectName: "adjustAmountError"
                visible: text.length > 0
                Layout.fillWidth: true
                text: root.c.amountError
                wrapMode: Text.Wrap
                font: Theme.bodySmall
                color: Theme.colors.error
            }
            Text { text: root.c.text.reason; font: Theme.labelLarge; color: Theme.colors.onSurface }
            Flow {
                Layout.fillWidth: true
                spacing: 10
                Repeater {
                    model: root.c.reasonOptions
                    Rectangle {
                        required property var modelData
                        objectName: "reason_" + modelData.key
                        height: 34
                        width: reasonText.implicitWidth + 28
                        radius: 17
                        color: modelData.selected ? Theme.colors.secondaryContainer : Theme.colors.surfaceContainerHigh
                        border.color: modelData.selected ? Theme.colors.secondary : "transparent"
                        Text { id: reasonText; anchors.centerIn: parent; text: modelData.label; font: Theme.labelLarge; color: Theme.colors.onSurface }
                        MouseArea { anchors.fill: parent; onClicked: root.c.reason = modelData.key }
                    }
                }
            }
            AppTextField {
                objectName: "adjustNote"
                Layout.fillWidth: true
                label: root.c.text.note
                placeholderText: activeFocus || text.length > 0 ? "" : root.c.text.note
                maximumLength: 200
                text: root.c.note
                onTextEdited: root.c.note = text
            }
        }
    }
    Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }
    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 16
        spacing: 12
        OutlinedButton { objectName: "adjustCancel"; Layout.fillWidth: true; Layout.preferredWidth: 1; text: root.c.text.cancel; enabled: !root.c.busy; onClicked: root.c.cancel() }
        FilledButton { objectName: "adjustApply"; Layout.fillWidth: true; Layout.preferredWidth: 1; text: root.c.applyLabel; enabled: root.c.canApply; onClicked: root.c.apply() }
    }
}
