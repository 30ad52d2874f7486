import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// "Transaksi ditahan" (inside an AppSheet): the held carts, newest first; a
// tap resumes one, the bin asks before deleting it. The sheet keeps its own
// copy of the list, taken when it opened.
ColumnLayout {
    id: root

    required property QtObject page
    property var sheet: null
    property var held: []

    Component.onCompleted: held = page.heldCarts
    spacing: 0

    PaneHeader {
        Layout.fillWidth: true
        title: root.page.text.heldTitle
        subtitle: root.page.heldCountText(root.held.length)
        closable: true
        onClose: if (root.sheet) root.sheet.done(undefined)
    }
    EmptyState {
        objectName: "heldEmpty"
        visible: root.held.length === 0
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 32
        Layout.bottomMargin: 32
        Layout.preferredWidth: 320
        icon: "pause-circle"
        title: root.page.text.heldEmpty
        message: root.page.text.heldEmptyHint
    }
    ListView {
        objectName: "heldList"
        visible: root.held.length > 0
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 420)
        clip: true
        model: root.held
        delegate: AbstractButton {
            required property var modelData
            required property int index
            objectName: "heldTile_" + index
            width: ListView.view.width
            implicitHeight: 68
            background: Rectangle { color: parent.down ? Theme.alpha(Theme.colors.onSurface, 0.06) : "transparent" }
            contentItem: Item {
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 20
                    anchors.rightMargin: 8
                    spacing: 14
                    VarnoqIcon { icon: "pause-circle"; size: 24; color: Theme.colors.onSurfaceVariant }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text { Layout.fillWidth: true; text: modelData.title; font: Theme.font(Theme.BodyLarge, { weight: 600 }); color: Theme.colors.onSurface; elide: Text.ElideRight }
                        Text { Layout.fillWidth: true; text: modelData.subtitle; font: Theme.bodySmall; color: Theme.colors.onSurfaceVariant; elide: Text.ElideRight }
                    }
                    IconButton {
                        objectName: "heldDelete_" + index
                        iconName: "trash"
                        iconColor: Theme.colors.error
                        tooltip: root.page.text.delete
                        onClicked: root.askDiscard(modelData.id)
                    }
                }
            }
            onClicked: {
                root.page.resume(modelData.id);
                if (root.sheet)
                    root.sheet.done(true);
            }
        }
    }
    Item { Layout.preferredHeight: 12 }

    function askDiscard(id) {
        const dialog = confirm.createObject(root, { heldId: id });
        dialog.open();
    }
    Component {
        id: confirm
        Popup {
            id: dialog
            property string heldId
            objectName: "heldDeleteDialog"
            modal: true
            focus: true
            dim: true
            anchors.centerIn: Overlay.overlay
            width: Math.min(400, (Overlay.overlay ? Overlay.overlay.width : 400) - 48)
            padding: 24
            background: Rectangle { radius: 20; color: Theme.colors.surface }
            onClosed: Qt.callLater(() => dialog.destroy())
            contentItem: ColumnLayout {
                spacing: 12
                Text { Layout.fillWidth: true; text: root.page.text.heldDeleteTitle; font: Theme.font(Theme.TitleLarge, { weight: 600 }); color: Theme.colors.onSurface; wrapMode: Text.Wrap }
                Text { Layout.fillWidth: true; text: root.page.text.heldDeleteBody; font: Theme.bodyMedium; color: Theme.colors.onSurfaceVariant; wrapMode: Text.Wrap }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Item { Layout.fillWidth: true }
                    TextButton { objectName: "heldDeleteCancel"; text: root.page.text.cancel; onClicked: dialog.close() }
                    FilledButton {
                        objectName: "heldDeleteConfirm"
                        text: root.page.text.delete
                        fillColor: Theme.colors.error
                        labelColor: Theme.colors.onError
                        onClicked: {
                            root.page.discard(dialog.heldId);
                            root.held = root.held.filter(c => c.id !== dialog.heldId);
                            dialog.close();
                        }
                    }
                }
            }
        }
    }
}
