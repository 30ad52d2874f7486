import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The brand colour pane: ten presets and a typed code; each choice is
// applied at once.
PaneScaffold {
    id: root

    property var controller
    readonly property var t: controller.text

    title: t.setAppearance
    onCloseClicked: root.sheet.done(undefined)

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result) }
    }

    SectionBlock {
        Layout.fillWidth: true
        title: root.t.setColorPresets
        Repeater {
            model: root.controller.presets
            delegate: Rectangle {
                id: presetRow
                required property var modelData
                required property int index
                objectName: "preset" + index
                Layout.fillWidth: true
                implicitHeight: 48
                radius: 10
                color: modelData.selected ? Theme.alpha(Theme.colors.primary, 0.10)
                                          : presetTap.pressed ? Theme.alpha(Theme.colors.onSurface, 0.06) : "transparent"
                Accessible.role: Accessible.Button
                Accessible.name: modelData.name
                Accessible.checked: modelData.selected
                Rectangle {
                    visible: presetRow.index > 0
                    width: parent.width
                    height: 1
                    color: Theme.hairline
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: 12
                    Rectangle {
                        width: 28
                        height: 28
                        radius: 14
                        color: presetRow.modelData.color
                        border.width: presetRow.modelData.selected ? 2 : 1
                        border.color: presetRow.modelData.selected ? Theme.colors.onSurface : Theme.colors.outlineVariant
                    }
                    Text {
                        Layout.fillWidth: true
                        text: presetRow.modelData.name
                        font: Theme.bodyLarge
                        color: Theme.colors.onSurface
                        elide: Text.ElideRight
                    }
                    VarnoqIcon {
                        objectName: "presetCheck" + presetRow.index
                        visible: presetRow.modelData.selected
                        icon: "check"
                        size: 20
                        color: Theme.colors.primary
                    }
                }
                MouseArea {
                    id: presetTap
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.controller.pickPreset(presetRow.index)
                }
            }
        }
    }
    Item { implicitHeight: 10 }
    SectionBlock {
        Layout.fillWidth: true
        title: root.t.setColorCustom
        AppTextField {
            id: hexField
            objectName: "colorCode"
            Layout.fillWidth: true
            label: root.t.setColorCode
            placeholderText: activeFocus && text.length === 0 ? "#185b43" : (text.length > 0 ? "" : label)
            text: root.controller.hex
            maximumLength: 7
            inputMethodHints: Qt.ImhPreferUppercase | Qt.ImhNoPredictiveText
            validator: RegularExpressionValidator { regularExpression: /[#0-9a-fA-F]{0,7}/ }
            onTextEdited: root.controller.type(text)
        }
        Text {
            objectName: "colorError"
            visible: root.controller.invalid
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: root.t.setColorInvalid
            font: Theme.bodySmall
            color: Theme.colors.error
            wrapMode: Text.Wrap
        }
    }
}
