import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui
import "qrc:/varnoq/features/settings/qml"

// The success stage of a recorded sale: check mark, queue number, change or
// total, the figures, the print button and "Selesai". Enter leaves it too.
FocusScope {
    id: root

    required property var controller
    // Makes the printer chooser's controller (the host's); none hides nothing,
    // the button then only prints.
    property var printerSheetController: null

    focus: true
    Keys.onReturnPressed: root.controller.done()
    Keys.onEnterPressed: root.controller.done()
    Component.onCompleted: {
        root.controller.show();
        Qt.callLater(() => root.forceActiveFocus());
    }
    Component.onDestruction: root.controller.hide()

    Component { id: printerSheet; PrinterSheet {} }
    Connections {
        target: root.controller
        // The hidden copy of the other layout shows nothing.
        function onMessage(text) { if (root.visible) Overlays.showAppSnackBar(root, text) }
        function onPrinterSheetRequested() {
            if (!root.printerSheetController || !root.visible)
                return;
            Overlays.showAppSheet(root, printerSheet, { controller: root.printerSheetController() }).then(() => {
                root.forceActiveFocus();
            });
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: stagger.implicitHeight + 40
            boundsBehavior: Flickable.StopAtBounds

            EnterStagger {
                id: stagger
                x: 20
                y: 20
                width: scroller.width - 40
                bounceFirst: true
                spacing: 12

                Item {
                    implicitHeight: Math.min(200, scroller.height * 0.28)
                    CheckoutCheckmark {
                        anchors.centerIn: parent
                        width: parent.implicitHeight
                        height: parent.implicitHeight
                        Accessible.name: root.controller.text.checkmark
                    }
                }
                Column {
                    visible: root.controller.queueLabel.length > 0
                    spacing: 0
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: root.controller.text.queue
                        font: Theme.bodyMedium
                        color: Theme.colors.onSurfaceVariant
                    }
                    Text {
                        objectName: "queueLabel"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: root.controller.queueLabel
                        font: Theme.font(Theme.DisplaySmall, { weight: 700 })
                        color: Theme.colors.onSurface
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                Column {
                    spacing: 0
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: root.controller.amountCaption
                        font: Theme.bodyMedium
                        color: Theme.colors.onSurfaceVariant
                    }
                    Text {
                        objectName: "successAmount"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: root.controller.amountText
                        font: Theme.font(Theme.HeadlineMedium, { weight: 600 })
                        color: Theme.colors.onSurface
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                Rectangle { implicitHeight: 1; color: Theme.hairline }
                Column {
                    spacing: 0
                    Repeater {
                        model: root.controller.rows
                        delegate: DetailRow {
                            required property var modelData
                            width: parent.width
                            label: modelData.label
                            value: modelData.value
                            strong: modelData.strong
                        }
                    }
                }
                Column {
                    visible: root.controller.note.length > 0
                    spacing: 2
                    Text {
                        text: root.controller.text.noteCaption
                        font: Theme.bodySmall
                        color: Theme.colors.onSurfaceVariant
                    }
                    Text {
                        width: parent.width
                        text: root.controller.note
                        font: Theme.bodyMedium
                        color: Theme.colors.onSurface
                        wrapMode: Text.Wrap
                    }
                }
                OutlinedButton {
                    objectName: "printButton"
                    implicitHeight: 48
                    text: root.controller.printLabel
                    iconName: root.controller.printing ? "" : "printer"
                    enabled: !root.controller.printing
                    focusPolicy: Qt.NoFocus
                    onClicked: root.controller.print()
                }
                Row {
                    spacing: 6
                    Item {
                        width: Math.max(0, (parent.width - footerIcon.width - footer.implicitWidth - 6) / 2)
                        height: 1
                    }
                    VarnoqIcon {
                        id: footerIcon
                        icon: "check-circle"
                        size: 16
                        color: Theme.colors.onSurfaceVariant
                    }
                    Text {
                        id: footer
                        objectName: "successFooter"
                        width: Math.min(implicitWidth, parent.width - 22)
                        text: root.controller.footerText
                        font: Theme.bodySmall
                        color: Theme.colors.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                }
            }
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.hairline }

        EnterStagger {
            Layout.fillWidth: true
            Layout.margins: 16
            FilledButton {
                objectName: "doneButton"
                implicitHeight: 48
                text: root.controller.text.done
                focusPolicy: Qt.NoFocus
                onClicked: root.controller.done()
            }
        }
    }
}
