import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// "Aksi katalog" (compact header): goods receiving and stock take when the
// stock actions apply, then "Kelola kategori".
ColumnLayout {
    id: root

    required property var page
    property var sheet: null
    spacing: 0

    function run(action) {
        if (root.sheet)
            root.sheet.done(undefined)
        action()
    }

    PaneHeader { Layout.fillWidth: true; title: root.page.text.actions; closable: true; onClose: if (root.sheet) root.sheet.done(undefined) }
    // A positioner holds the rows: their list is made anew on every change
    // of the page, and a layout that holds a Repeater's rows directly can
    // still lay out a row after it was destroyed.
    Column {
        Layout.fillWidth: true
        Repeater {
            model: [
                { icon: "truck", label: root.page.text.incoming, shown: root.page.showStockActions, run: () => root.page.openIncoming() },
                { icon: "list-checks", label: root.page.text.opname, shown: root.page.showStockActions, run: () => root.page.openOpname() },
                { icon: "tag", label: root.page.text.manageCategories, shown: true, run: () => root.page.manageCategories() }
            ]
            ColumnLayout {
                required property var modelData
                required property int index
                visible: modelData.shown
                width: parent ? parent.width : 0
                spacing: 0
                Rectangle {
                    objectName: "catalogAction_" + index
                    Layout.fillWidth: true
                    implicitHeight: 56
                    color: "transparent"
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 20
                        spacing: 16
                        VarnoqIcon { icon: modelData.icon; size: 22; color: Theme.colors.onSurfaceVariant }
                        Text { text: modelData.label; font: Theme.bodyLarge; color: Theme.colors.onSurface; Layout.fillWidth: true }
                    }
                    MouseArea { anchors.fill: parent; onClicked: root.run(modelData.run) }
                }
                Rectangle { visible: index < 2; Layout.fillWidth: true; height: 1; color: Theme.hairline }
            }
        }
    }
    Item { Layout.preferredHeight: 16 }
}
