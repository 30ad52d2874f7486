import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// A titled section: title (and subtitle) with an optional trailing element,
// then, 6 px below, its children stretched to the full width.
ColumnLayout {
    id: root

    property string title
    property string subtitle
    property alias trailing: trailingSlot.data
    default property alias children: body.data

    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.title
                font: Theme.font(Theme.TitleSmall, { weight: 600 })
                color: Theme.colors.onSurface
                wrapMode: Text.Wrap
            }
            Text {
                visible: root.subtitle.length > 0
                Layout.fillWidth: true
                text: root.subtitle
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
        Item {
            id: trailingSlot
            visible: children.length > 0
            Layout.alignment: Qt.AlignTop
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
    ColumnLayout {
        id: body
        Layout.fillWidth: true
        spacing: 0
    }
}
