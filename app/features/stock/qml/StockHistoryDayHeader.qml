import QtQuick
import Varnoq.Ui

// The day label over a day's receipts or counts.
Item {
    id: root

    property string label

    implicitHeight: text.implicitHeight + 16 + 4
    Text {
        id: text
        x: 20
        y: 16
        width: parent.width - 40
        text: root.label
        font: Theme.font(Theme.LabelMedium, { weight: 600 })
        color: Theme.colors.onSurfaceVariant
        elide: Text.ElideRight
    }
}
