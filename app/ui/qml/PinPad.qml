import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The one control through which a four-digit PIN is typed: the slots, an
// optional error line and an on-screen keypad; the keyboard's digits (main
// row and keypad) and Backspace work too. The caller holds `value`; every
// accepted digit or backspace is reported through `changed`, the fourth digit
// through `completed` right after. `enabled` false refuses every input.
Item {
    id: root

    property string value
    property string errorText
    property bool autofocus: false
    signal changed(string value)
    signal completed(string value)

    implicitWidth: 300
    implicitHeight: column.implicitHeight

    PinPadController {
        id: controller
        value: root.value
        enabled: root.enabled
        onChanged: v => root.changed(v)
        onCompleted: v => root.completed(v)
    }

    function type(digit) { controller.type(digit); }
    function backspace() { controller.backspace(); }

    FocusScope {
        id: focusNode
        objectName: "pin-pad"
        anchors.fill: parent
        focus: root.autofocus
        activeFocusOnTab: true
        Keys.onPressed: event => {
            controller.key(event.key, event.isAutoRepeat);
            event.accepted = false; // others still see the key
        }

        Column {
            id: column
            width: parent.width
            spacing: 0

            PinDots {
                anchors.horizontalCenter: parent.horizontalCenter
                value: root.value
                hasError: root.errorText.length > 0
                active: root.enabled
            }

            Item {
                id: errorLine
                width: parent.width
                clip: true
                height: root.errorText.length > 0 ? errorText.implicitHeight + 12 : 0
                Behavior on height { NumberAnimation { duration: Motion.duration(130) } }
                Text {
                    id: errorText
                    objectName: "pinError"
                    y: 12
                    width: parent.width
                    text: root.errorText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font: Theme.bodySmall
                    color: Theme.colors.error
                }
            }

            Item { width: 1; height: 20 }

            Repeater {
                model: [["1", "2", "3"], ["4", "5", "6"], ["7", "8", "9"], ["", "0", "⌫"]]
                delegate: Item {
                    id: keyRow
                    required property var modelData
                    width: column.width
                    height: 58
                    Row {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: keyRow.modelData
                            delegate: PressScale {
                                id: key
                                required property string modelData
                                readonly property bool isBackspace: modelData === "⌫"
                                width: (keyRow.width - 16) / 3
                                height: 50
                                pressedScale: 0.94
                                pressEnabled: root.enabled
                                objectName: "pinKey" + (isBackspace ? "Backspace" : modelData)

                                Rectangle {
                                    anchors.fill: parent
                                    visible: key.modelData.length > 0
                                    radius: 12
                                    color: tap.pressed && root.enabled ? Theme.colors.surfaceContainerHigh
                                                                       : Theme.colors.surfaceContainerLow
                                    Accessible.role: Accessible.Button
                                    Accessible.name: key.isBackspace ? Kit.text.backspace : key.modelData
                                    Accessible.onPressAction: tap.clicked(null)

                                    Text {
                                        visible: !key.isBackspace
                                        anchors.centerIn: parent
                                        text: key.modelData
                                        font: Theme.font(Theme.TitleMedium, { weight: 600 })
                                        color: root.enabled ? Theme.colors.onSurface : Theme.disabledColor
                                    }
                                    VarnoqIcon {
                                        visible: key.isBackspace
                                        anchors.centerIn: parent
                                        icon: "backspace"
                                        size: 20
                                        color: root.enabled ? Theme.colors.onSurfaceVariant : Theme.disabledColor
                                    }
                                    MouseArea {
                                        id: tap
                                        anchors.fill: parent
                                        enabled: root.enabled
                                        onClicked: {
                                            if (key.isBackspace)
                                                controller.backspace();
                                            else
                                                controller.type(key.modelData);
                                            focusNode.forceActiveFocus();
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component.onCompleted: {
        if (autofocus)
            Qt.callLater(() => { if (root.visible) focusNode.forceActiveFocus(); });
    }
}
