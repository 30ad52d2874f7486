import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// One label-value line of a detail view.
Item {
    id: root

    property string label
    property string value
    property string icon
    property bool strong: false

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 8

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        spacing: 0
        VarnoqIcon {
            visible: root.icon.length > 0
            icon: root.icon
            size: 16
            color: Theme.colors.onSurfaceVariant
            Layout.rightMargin: 8
            Layout.alignment: Qt.AlignVCenter
        }
        Text {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: root.label
            font: Theme.bodyMedium
            color: Theme.colors.onSurfaceVariant
            elide: Text.ElideRight
        }
        Text {
            Layout.alignment: Qt.AlignVCenter
            text: root.value
            font: Theme.font(Theme.BodyMedium, { weight: root.strong ? 600 : 500 })
            color: Theme.colors.onSurface
        }
    }
}
