import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// Six boxes over one invisible field that takes all input: digits only, at
// most six. The rules (refusing input, the one completion per arrival at six
// digits) live in the controller; this lays out and forwards.
Item {
    id: root

    property var controller
    property string label
    property bool hasError: false
    signal submitted()

    readonly property bool focused: input.activeFocus
    readonly property real boxWidth: controller ? controller.boxWidth(width) : 36

    implicitWidth: 6 * 56 + 50
    implicitHeight: 60
    Accessible.role: Accessible.EditableText
    Accessible.name: label

    function takeFocus() { input.forceActiveFocus(); }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10
        Repeater {
            model: 6
            delegate: Rectangle {
                required property int index
                readonly property bool active: root.controller
                    && root.controller.activeIndex(root.controller.text.length, root.focused) === index
                objectName: "otpBox" + index
                width: root.boxWidth
                height: 60
                radius: 12
                color: Theme.colors.surfaceContainerLowest
                border.width: root.hasError || active ? 1.5 : 1
                border.color: root.hasError ? Theme.colors.error
                              : active ? Theme.colors.primary : Theme.colors.outlineVariant
                Behavior on border.color { ColorAnimation { duration: Motion.duration(130) } }
                Text {
                    anchors.centerIn: parent
                    text: root.controller && index < root.controller.text.length ? root.controller.text[index] : ""
                    font: Theme.font(Theme.HeadlineSmall, { weight: 600 })
                    color: Theme.colors.onSurface
                }
            }
        }
    }

    TextField {
        id: input
        objectName: "otpInput"
        anchors.fill: parent
        color: "transparent"
        selectionColor: "transparent"
        selectedTextColor: "transparent"
        cursorVisible: false
        font.pixelSize: 1
        background: null
        maximumLength: 6
        inputMethodHints: Qt.ImhDigitsOnly
        enabled: root.enabled
        Accessible.ignored: true
        // Bound to the controller for good: the field never assigns its own
        // text, so a code emptied by "Kirim ulang" or "Ganti email" empties
        // the field too. Keys that are no digit never get in.
        text: root.controller ? root.controller.text : ""
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,6}/ }
        // Every change goes through the controller, which refuses what is no
        // run of at most six digits; the field then shows its text again
        // through a new binding, never a plain value.
        onTextEdited: {
            if (root.controller && !root.controller.setText(text))
                text = Qt.binding(() => root.controller ? root.controller.text : "");
        }
        onAccepted: root.submitted()
    }
}
