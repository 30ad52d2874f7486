import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// One row of the day sheet: optional icon, label, the day's count.
Rectangle {
    id: root

    property string label
    property string count
    property bool selected: false
    property string icon
    signal tapped()

    implicitHeight: 52
    color: selected ? Theme.alpha(Theme.colors.primary, 0.1) : "transparent"

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 12
        VarnoqIcon {
            visible: root.icon.length > 0
            icon: root.icon
            size: 20
            color: Theme.colors.onSurface
        }
        Text {
            Layout.fillWidth: true
            text: root.label
            font: Theme.font(Theme.BodyLarge, { weight: root.selected ? 600 : 500 })
            color: Theme.colors.onSurface
            elide: Text.ElideRight
        }
        Text {
            visible: root.count.length > 0
            text: root.count
            font: Theme.font(Theme.BodySmall, { tabular: true })
            color: Theme.colors.onSurfaceVariant
        }
    }
}
