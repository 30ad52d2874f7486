import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The theme's text field: filled with surfaceContainerLowest, padding 14,
// radius 12, hairline border, 1.4 px primary border while focused. `label`
// floats above the text once there is text or focus.
TextField {
    id: root

    property string label
    readonly property var settings: Theme.components.textInput

    font: Theme.bodyLarge
    color: Theme.colors.onSurface
    selectionColor: Theme.alpha(Theme.colors.primary, 0.3)
    selectedTextColor: Theme.colors.onSurface
    placeholderText: activeFocus || text.length > 0 ? "" : label
    placeholderTextColor: Theme.colors.onSurfaceVariant
    leftPadding: settings.contentPadding
    rightPadding: settings.contentPadding
    topPadding: settings.contentPadding + (label.length > 0 ? 6 : 0)
    bottomPadding: settings.contentPadding - (label.length > 0 ? 2 : 0)
    implicitHeight: Math.max(56, contentHeight + topPadding + bottomPadding)

    background: Rectangle {
        radius: root.settings.radius
        color: root.settings.fill
        border.width: root.activeFocus ? root.settings.focusedBorderWidth : root.settings.borderWidth
        border.color: root.activeFocus ? root.settings.focusedBorderColor : root.settings.borderColor

        Text {
            objectName: "textFieldLabel"
            visible: root.label.length > 0 && (root.activeFocus || root.text.length > 0)
            // Over the text, past a leading icon that the caller's padding leaves room for.
            x: root.leftPadding
            y: 6
            text: root.label
            font: Theme.bodySmall
            color: root.activeFocus ? Theme.colors.primary : Theme.colors.onSurfaceVariant
        }
    }
}
