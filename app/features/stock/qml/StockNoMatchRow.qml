import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The row a search without a match shows: add a product named after it.
Rectangle {
    id: root

    property string title
    property string subtitle
    signal tapped()

    radius: 16
    color: Theme.alpha(Theme.colors.surfaceContainerHighest, tapArea.pressed ? 0.6 : 0.35)
    implicitHeight: Math.max(64, column.implicitHeight + 24)

    MouseArea {
        id: tapArea
        anchors.fill: parent
        enabled: root.enabled
        onClicked: root.tapped()
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 14
        VarnoqIcon {
            icon: "plus-square"
            size: 20
            color: Theme.colors.onSurfaceVariant
        }
        ColumnLayout {
            id: column
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.title
                font: Theme.bodyLarge
                color: Theme.colors.onSurface
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: root.subtitle
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
    }
}
