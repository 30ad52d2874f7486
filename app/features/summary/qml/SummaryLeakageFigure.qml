import QtQuick
import Varnoq.Ui

// A label, a value scaled down to fit and a hint, one under the other.
Column {
    id: root

    property string label
    property string value
    property string hint
    spacing: 2

    Text {
        width: root.width
        text: root.label
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Item {
        width: root.width
        height: valueText.implicitHeight * valueText.scale
        Text {
            id: valueText
            text: root.value
            font: Theme.font(Theme.TitleMedium, { weight: 600 })
            color: Theme.colors.onSurface
            transformOrigin: Item.TopLeft
            scale: parent.width > 0 && implicitWidth > parent.width ? parent.width / implicitWidth : 1
        }
    }
    Text {
        width: root.width
        text: root.hint
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
}
