import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// A settings card: a panel with an optional section title over its rows.
Panel {
    id: root

    property string title
    default property alias rows: body.data

    Layout.fillWidth: true
    padding: 8

    ColumnLayout {
        width: parent.width
        spacing: 0
        Text {
            visible: root.title.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.topMargin: 8
            Layout.bottomMargin: 4
            text: root.title
            font: Theme.font(Theme.TitleSmall, { weight: 600 })
            color: Theme.colors.onSurface
            elide: Text.ElideRight
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 0
        }
    }
}
