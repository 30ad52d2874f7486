import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// One best seller: rank, name with its profit line, revenue over units.
RowLayout {
    id: root

    property var row: ({})
    spacing: 10

    Text {
        Layout.preferredWidth: 24
        text: root.row.rank || ""
        font: Theme.font(Theme.BodyMedium, { weight: root.row.strong ? 700 : 500, tabular: true })
        color: Theme.colors.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        spacing: 0
        Text {
            Layout.fillWidth: true
            text: root.row.name || ""
            font: Theme.font(Theme.BodyMedium, { weight: 600 })
            color: Theme.colors.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            visible: (root.row.subtitle || "").length > 0
            Layout.fillWidth: true
            text: root.row.subtitle || ""
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    ColumnLayout {
        spacing: 0
        Text {
            Layout.alignment: Qt.AlignRight
            text: root.row.revenue || ""
            font: Theme.font(Theme.BodyMedium, { weight: 600, tabular: true })
            color: Theme.colors.onSurface
        }
        Text {
            Layout.alignment: Qt.AlignRight
            text: root.row.quantity || ""
            font: Theme.font(Theme.BodySmall, { tabular: true })
            color: Theme.colors.onSurfaceVariant
        }
    }
}
