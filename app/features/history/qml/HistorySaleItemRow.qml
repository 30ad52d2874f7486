import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// One sold line: name, "quantity × price" under it, the line amount.
RowLayout {
    id: root

    property var item

    spacing: 12

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: root.item.name
            font: Theme.bodyMedium
            color: Theme.colors.onSurface
            wrapMode: Text.Wrap
        }
        Text {
            text: root.item.detail
            font: Theme.font(Theme.BodySmall, { tabular: true })
            color: Theme.colors.onSurfaceVariant
        }
    }
    Text {
        text: root.item.amount
        font: Theme.font(Theme.BodyMedium, { weight: 600, tabular: true })
        color: Theme.colors.onSurface
    }
}
