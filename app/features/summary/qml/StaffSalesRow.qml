import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// One cashier: the name, and the total over the number of sales.
RowLayout {
    id: root

    property var row: ({})
    spacing: 10

    Text {
        Layout.fillWidth: true
        text: root.row.name || ""
        font: Theme.bodyMedium
        color: Theme.colors.onSurface
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    ColumnLayout {
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        spacing: 0
        Text {
            Layout.alignment: Qt.AlignRight
            text: root.row.total || ""
            font: Theme.font(Theme.BodyMedium, { weight: 600 })
            color: Theme.colors.onSurface
        }
        Text {
            Layout.alignment: Qt.AlignRight
            text: root.row.tickets || ""
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
        }
    }
}
