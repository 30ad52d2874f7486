import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// A label, a value scaled down to fit and a hint, one under the other.
ColumnLayout {
    id: root

    property string label
    property string value
    property string hint
    spacing: 2

    Text {
        Layout.fillWidth: true
        text: root.label
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Item {
        Layout.fillWidth: true
        implicitHeight: valueText.implicitHeight * valueText.scale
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
        Layout.fillWidth: true
        text: root.hint
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
}
