import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// "Kelola kategori": active categories dragged by their handle, archived ones
// below with "Aktifkan lagi"; embedded in the side pane or as a sheet.
Item {
    id: root

    required property var controller
    property QtObject catalog: null
    signal closed()

    readonly property var c: controller
    objectName: "categoryManager"
    implicitHeight: 480

    Connections {
        target: root.c
        function onClosed() { root.closed() }
    }
    function openForm(categoryId) {
        Overlays.showAppSheet(root, formComponent, { categoryId: categoryId })
    }
    Component {
        id: formComponent
        CategoryForm {
            id: owner1
            required property string categoryId
            controller: root.catalog.createCategoryForm(owner1, categoryId)
            onSaved: id => { if (sheet) sheet.done(id) }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        PaneHeader {
            Layout.fillWidth: true
            title: root.c.text.title
            closable: !root.c.embedded
            onClose: root.c.close()
            leading: IconButton {
                visible: root.c.embedded
                objectName: "categoriesBack"
                iconName: "arrow-left"
                tooltip: root.c.text.back
                onClicked: root.c.close()
            }
            actions: IconButton {
                objectName: "categoriesAdd"
                iconName: "plus"
                tooltip: root.c.text.add
                onClicked: root.openForm("")
            }
        }
        EmptyState {
            visible: root.c.empty
            Layout.alignment: Qt.AlignCenter
            Layout.fillHeight: true
            Layout.maximumWidth: 320
            icon: "tag"
            title: root.c.text.emptyTitle
            message: root.c.text.emptyBody
            action: FilledButton { iconName: "plus"; text: root.c.text.add; onClicked: root.openForm("") }
        }
        Flickable {
            visible: !root.c.empty
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: rows.implicitHeight + 16
            clip: true
            ColumnLayout {
                id: rows
                width: parent.width
                spacing: 0
                // Positioners hold the rows: their lists are made anew on every change,
                // and a layout that holds a Repeater's rows directly can still lay out a
                // row after it was destroyed.
                Column {
                    Layout.fillWidth: true
                    Repeater {
                        id: activeRepeater
                        model: root.c.activeRows
                        Rectangle {
                            id: tile
                            required property var modelData
                            required property int index
                            objectName: "categoryRow_" + index
                            width: parent ? parent.width : 0
                            implicitHeight: 56
                            color: handle.dragging ? Theme.colors.surfaceContainerHigh : "transparent"
                            z: handle.dragging ? 2 : 0
                            property real dragOffset: 0
                            transform: Translate { y: tile.dragOffset }
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 12
                                anchors.rightMargin: 8
                                spacing: 12
                                Item {
                                    objectName: "categoryHandle_" + tile.index
                                    Layout.preferredWidth: 28
                                    Layout.fillHeight: true
                                    VarnoqIcon { anchors.centerIn: parent; icon: "equals"; size: 20; color: Theme.colors.onSurfaceVariant }
                                    MouseArea {
                                        id: handle
                                        anchors.fill: parent
                                        cursorShape: Qt.SizeVerCursor
                                        preventStealing: true
                                        property real startY: 0
                                        property bool dragging: false
                                        onPressed: mouse => { startY = mapToItem(rows, mouse.x, mouse.y).y; dragging = true }
                                        onPositionChanged: mouse => { tile.dragOffset = mapToItem(rows, mouse.x, mouse.y).y - startY }
                                        onReleased: mouse => {
                                            dragging = false
                                            const offset = mapToItem(rows, mouse.x, mouse.y).y - startY
                                            const steps = Math.round(offset / tile.height)
                                            const to = Math.max(0, Math.min(activeRepeater.count - 1, tile.index + steps))
                                            tile.dragOffset = 0
                                            if (to !== tile.index)
                                                root.c.reorder(tile.index, to)
                                        }
                                    }
                                }
                                VarnoqIcon { icon: "tag"; size: 20; color: Theme.colors.primary }
                                Text { Layout.fillWidth: true; text: tile.modelData.name; font: Theme.bodyLarge; color: Theme.colors.onSurface; elide: Text.ElideRight }
                                IconButton {
                                    objectName: "categoryMenu_" + tile.index
                                    iconName: "dots-three-vertical"
                                    tooltip: root.c.text.actions
                                    onClicked: rowMenu.open()
                                    Menu {
                                        id: rowMenu
                                        y: parent.height
                                        MenuItem { text: root.c.text.edit; onTriggered: root.openForm(tile.modelData.id) }
                                        MenuItem { text: root.c.text.archive; onTriggered: { archiveDialog.categoryId = tile.modelData.id; archiveDialog.open() } }
                                    }
                                }
                            }
                            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.hairline }
                        }
                    }
                }
                Text {
                    visible: root.c.archivedRows.length > 0
                    Layout.leftMargin: 20
                    Layout.topMargin: 16
                    Layout.bottomMargin: 4
                    text: root.c.text.archived
                    font: Theme.labelMedium
                    color: Theme.colors.onSurfaceVariant
                }
                Column {
                    Layout.fillWidth: true
                    visible: root.c.archivedRows.length > 0
                    Repeater {
                        model: root.c.archivedRows
                        RowLayout {
                            required property var modelData
                            required property int index
                            objectName: "archivedRow_" + index
                            x: 16
                            width: parent ? parent.width - 24 : 0
                            height: 60
                            spacing: 12
                            VarnoqIcon { icon: "package"; size: 20; color: Theme.colors.onSurfaceVariant }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Text { text: modelData.name; font: Theme.bodyLarge; color: Theme.colors.onSurfaceVariant; elide: Text.ElideRight; Layout.fillWidth: true }
                                Text { text: root.c.text.archived; font: Theme.bodySmall; color: Theme.colors.onSurfaceVariant }
                            }
                            TextButton { objectName: "restore_" + index; text: root.c.text.restore; onClicked: root.c.restore(modelData.id) }
                        }
                    }
                }
            }
        }
    }

    Dialog {
        id: archiveDialog
        property string categoryId
        objectName: "archiveDialog"
        background: Rectangle {
            radius: Theme.components.dialog.radius
            color: Theme.components.dialog.background
            border.width: Theme.components.dialog.borderWidth
            border.color: Theme.components.dialog.borderColor
        }
        anchors.centerIn: parent
        modal: true
        padding: 24
        focus: true
        width: Math.min(380, (parent ? parent.width : 380) - 40)
        // Title, text and answers on the dialog's own surface (the plain
        // dialog's header and footer bring frames of their own).
        contentItem: ColumnLayout {
            spacing: 12
            Text { Layout.fillWidth: true; text: root.c.text.archive; wrapMode: Text.Wrap; font: Theme.font(Theme.TitleLarge, { weight: 600 }); color: Theme.colors.onSurface }
            Text { Layout.fillWidth: true; text: root.c.text.archiveBody; wrapMode: Text.Wrap; font: Theme.bodyMedium; color: Theme.colors.onSurfaceVariant }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 8
                Item { Layout.fillWidth: true }
                TextButton { text: root.c.text.cancel; onClicked: archiveDialog.close() }
                FilledButton { objectName: "archiveConfirm"; text: root.c.text.archive; onClicked: { archiveDialog.close(); root.c.archive(archiveDialog.categoryId) } }
            }
        }
    }
}
