import QtQuick
import Varnoq.Ui

// A step's heading: the icon in the brand colour, the title, the text and,
// when given, an extra row (icon and text).
Column {
    id: root

    property string icon
    property string title
    property string text
    property string extraIcon
    property string extraText

    spacing: 8

    VarnoqIcon {
        icon: root.icon
        size: 30
        color: Theme.colors.primary
    }
    Text {
        width: parent.width
        text: root.title
        font: Theme.font(Theme.HeadlineSmall, { weight: 700 })
        color: Theme.colors.onSurface
        wrapMode: Text.Wrap
    }
    Text {
        width: parent.width
        text: root.text
        font: Theme.bodyMedium
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
        lineHeight: 1.15
    }
    Row {
        visible: root.extraText.length > 0
        width: parent.width
        spacing: 8
        topPadding: 2
        VarnoqIcon {
            icon: root.extraIcon
            size: 16
            color: Theme.colors.onSurfaceVariant
        }
        Text {
            width: parent.width - 24
            text: root.extraText
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }
}
