import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// "Kasir toko": a side pane over the settings on wide windows, a full page
// on phones. Emits closed() when the person leaves it.
Item {
    id: root
    objectName: "tillsPage"
    signal closed()

    readonly property bool wide: Theme.isWideLayout(width)
    readonly property var t: shell.strings

    Keys.onEscapePressed: root.closed()
    focus: true

    // Wide: the settings stay visible behind a light scrim.
    Rectangle {
        anchors.fill: parent
        visible: root.wide
        color: Qt.rgba(0, 0, 0, 0.18)
        MouseArea {
            anchors.fill: parent
            onClicked: root.closed()
        }
    }
    Rectangle {
        id: frame
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: root.wide ? Theme.sidePaneWidth(root.width) : root.width
        color: root.wide ? Theme.colors.surface : Theme.pageBackground
        MouseArea { anchors.fill: parent }
        Rectangle {
            visible: root.wide
            width: 1
            height: parent.height
            color: Theme.hairline
        }
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            PaneHeader {
                visible: root.wide
                Layout.fillWidth: true
                title: root.t.tillsTitle
                closable: true
                onClose: root.closed()
            }
            PageHeader {
                visible: !root.wide
                Layout.fillWidth: true
                title: root.t.tillsTitle
                leading: IconButton {
                    objectName: "tillsBack"
                    iconName: "arrow-left"
                    onClicked: root.closed()
                }
            }
            TillsBody {
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }
}
