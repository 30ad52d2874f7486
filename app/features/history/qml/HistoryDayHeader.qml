import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// A day group's label and its summary (count, total, voids).
Item {
    id: root

    property string label
    property string summary

    implicitHeight: 40

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: root.label
            font: Theme.font(Theme.TitleSmall, { weight: 600 })
            color: Theme.colors.onSurface
            elide: Text.ElideRight
        }
        Text {
            visible: root.summary.length > 0
            Layout.maximumWidth: root.width * 0.65
            text: root.summary
            font: Theme.font(Theme.BodySmall, { tabular: true })
            color: Theme.colors.onSurfaceVariant
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.hairline
    }
}
