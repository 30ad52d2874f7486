import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// What prints well on thermal paper: examples, five tips and the prompt for
// an AI image editor. Reads and writes nothing.
PaneScaffold {
    id: root

    property var controller
    readonly property var t: controller.text

    title: t.setLogoTips
    onCloseClicked: root.sheet.done(undefined)

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        width: 72
        height: 72
        radius: 36
        color: Theme.colors.primaryContainer
        VarnoqIcon { anchors.centerIn: parent; icon: "image"; size: 32; color: Theme.colors.onPrimaryContainer }
    }
    Text {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: root.t.tipsTitle
        font: Theme.font(Theme.TitleLarge, { weight: 700 })
        color: Theme.colors.onSurface
        wrapMode: Text.Wrap
    }
    Text {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: root.t.tipsIntro
        font: Theme.bodyMedium
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    ReceiptLogoExamples {
        Layout.fillWidth: true
        goodLabel: root.t.tipsGood
        goodCaption: root.t.tipsGoodCaption
        badLabel: root.t.tipsBad
        badCaption: root.t.tipsBadCaption
    }
    Repeater {
        model: root.controller.tips
        delegate: RowLayout {
            required property var modelData
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                Layout.alignment: Qt.AlignTop
                width: 26
                height: 26
                radius: 13
                color: Theme.colors.primaryContainer
                Text {
                    anchors.centerIn: parent
                    text: modelData.number
                    font: Theme.font(Theme.LabelLarge, { weight: 700 })
                    color: Theme.colors.onPrimaryContainer
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: modelData.title
                    font: Theme.font(Theme.BodyLarge, { weight: 600 })
                    color: Theme.colors.onSurface
                    wrapMode: Text.Wrap
                }
                Text {
                    Layout.fillWidth: true
                    text: modelData.body
                    font: Theme.bodySmall
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
            }
        }
    }
    Rectangle {
        objectName: "promptCard"
        Layout.fillWidth: true
        implicitHeight: promptColumn.implicitHeight + 32
        radius: 16
        color: "transparent"
        border.width: 1
        border.color: Theme.colors.outlineVariant
        ColumnLayout {
            id: promptColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 10
            RowLayout {
                spacing: 8
                VarnoqIcon { icon: "sparkle"; size: 20; color: Theme.colors.primary }
                Text {
                    text: root.t.tipsPromptTitle
                    font: Theme.font(Theme.TitleSmall, { weight: 600 })
                    color: Theme.colors.onSurface
                }
            }
            Text {
                Layout.fillWidth: true
                text: root.t.tipsPromptIntro
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: promptText.implicitHeight + 24
                radius: 10
                color: Theme.colors.surfaceContainerLow
                TextEdit {
                    id: promptText
                    objectName: "promptText"
                    x: 12
                    y: 12
                    width: parent.width - 24
                    text: root.controller.prompt
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font: Theme.bodySmall
                    color: Theme.colors.onSurface
                }
            }
            TextButton {
                objectName: "promptCopy"
                text: (root.controller.copied ? "✓ " + root.t.tipsCopied : root.t.tipsCopy)
                onClicked: root.controller.copy()
            }
        }
    }
    Text {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: root.t.tipsClosing
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    FilledButton {
        objectName: "tipsDone"
        Layout.fillWidth: true
        text: root.t.tipsDone
        onClicked: root.sheet.done(undefined)
    }
}
