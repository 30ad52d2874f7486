import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// One code of a scan session: its product name (or the code) and the code,
// with "Kurangi satu" / count / "Tambah satu" in a cart, or "Batalkan
// pilihan" in a count.
Rectangle {
    id: root

    property string title
    property string code
    property int count
    property bool counting
    property var texts: ({})
    signal add()
    signal remove()

    implicitHeight: 52
    radius: 12
    color: Theme.colors.surface

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 6
        spacing: 4
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                Layout.fillWidth: true
                text: root.title
                font: Theme.font(Theme.BodyMedium, { weight: 600 })
                color: Theme.colors.onSurface
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: root.code
                font: Theme.font(Theme.BodySmall, { letterSpacing: 0.4 })
                color: Theme.colors.onSurfaceVariant
                elide: Text.ElideRight
            }
        }
        IconButton {
            objectName: "unselect"
            visible: root.counting
            iconName: "minus-circle"
            tooltip: root.texts.unselect || ""
            onClicked: root.remove()
        }
        IconButton {
            objectName: "removeOne"
            visible: !root.counting
            implicitWidth: 36
            implicitHeight: 36
            iconName: "minus"
            iconSize: 18
            tooltip: root.texts.removeOne || ""
            onClicked: root.remove()
        }
        Text {
            objectName: "rowCount"
            visible: !root.counting
            Layout.preferredWidth: 32
            horizontalAlignment: Text.AlignHCenter
            text: root.count
            font: Theme.font(Theme.BodyLarge, { weight: 600 })
            color: Theme.colors.onSurface
        }
        IconButton {
            objectName: "addOne"
            visible: !root.counting
            implicitWidth: 36
            implicitHeight: 36
            iconName: "plus"
            iconSize: 18
            tooltip: root.texts.addOne || ""
            onClicked: root.add()
        }
    }
}
