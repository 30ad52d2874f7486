import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// A switch with its title and explanation, as the import options show them.
Item {
    id: root

    property string title
    property string hint
    property bool checked
    property string switchName
    signal toggled(bool on)

    implicitHeight: row.implicitHeight + 16

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.title
                font: Theme.font(Theme.BodyLarge, { weight: 600 })
                color: Theme.colors.onSurface
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                text: root.hint
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
        Switch {
            objectName: root.switchName
            enabled: root.enabled
            checked: root.checked
            onToggled: {
                root.toggled(checked);
                checked = Qt.binding(() => root.checked);
            }
        }
    }
}
