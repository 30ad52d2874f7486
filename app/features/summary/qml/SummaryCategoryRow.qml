import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// One category: name, units and revenue.
RowLayout {
    id: root

    property var row: ({})
    spacing: 10

    Text {
        Layout.fillWidth: true
        topPadding: 7
        bottomPadding: 7
        text: root.row.name || ""
        font: Theme.bodyMedium
        color: Theme.colors.onSurface
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Text {
        text: root.row.quantity || ""
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
    }
    Text {
        text: root.row.revenue || ""
        font: Theme.font(Theme.BodyMedium, { weight: 600 })
        color: Theme.colors.onSurface
    }
}
