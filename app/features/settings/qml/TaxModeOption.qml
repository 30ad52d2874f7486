import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// One tax mode: check mark when chosen, title, description, the worked
// example and, with a rate, the tax it holds.
Item {
    id: root

    property bool selected
    property string title
    property string description
    property string example
    property string detail
    signal tapped()

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 24
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.checked: selected

    RowLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12
        VarnoqIcon {
            icon: root.selected ? "check-circle" : "circle"
            size: 22
            color: root.selected ? Theme.colors.primary : Theme.colors.onSurfaceVariant
            Layout.alignment: Qt.AlignTop
        }
        ColumnLayout {
            id: column
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.title
                font: Theme.font(Theme.BodyLarge, { weight: root.selected ? 700 : 500 })
                color: Theme.colors.onSurface
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                text: root.description
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                text: root.example
                font: Theme.font(Theme.BodyMedium, { weight: 600 })
                color: Theme.colors.onSurface
            }
            Text {
                visible: root.detail.length > 0
                Layout.fillWidth: true
                text: root.detail
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
