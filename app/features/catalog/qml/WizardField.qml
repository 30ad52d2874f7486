import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// A labelled text input of the product forms with its help or error text.
ColumnLayout {
    id: root

    property alias text: field.text
    property alias label: field.label
    property string prefix
    property string help
    property string error
    property bool numeric: false
    signal textEdited()
    signal accepted()

    Layout.fillWidth: true
    spacing: 4

    function focusInput() { field.forceActiveFocus() }

    AppTextField {
        id: field
        Layout.fillWidth: true
        leftPadding: root.prefix.length > 0 ? prefixText.implicitWidth + 14 : 14
        inputMethodHints: root.numeric ? Qt.ImhDigitsOnly : Qt.ImhNone
        onTextEdited: root.textEdited()
        onAccepted: root.accepted()
        Text {
            id: prefixText
            visible: root.prefix.length > 0 && (field.activeFocus || field.text.length > 0)
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: 4
            text: root.prefix
            font: Theme.bodyLarge
            color: Theme.colors.onSurfaceVariant
        }
    }
    Text {
        visible: text.length > 0
        Layout.fillWidth: true
        Layout.leftMargin: 14
        text: root.error.length > 0 ? root.error : root.help
        color: root.error.length > 0 ? Theme.colors.error : Theme.colors.onSurfaceVariant
        font: Theme.bodySmall
        wrapMode: Text.Wrap
    }
}
