import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// Food and beverage: "Makan di sini" or "Bungkus", and the order note (a
// button, and the note itself when there is one).
ColumnLayout {
    id: root

    required property QtObject page

    spacing: 8
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        SegmentedToggle {
            objectName: "orderTypeToggle"
            Layout.fillWidth: true
            segments: [
                { value: "dine_in", label: root.page.text.dineIn, icon: "fork-knife" },
                { value: "takeaway", label: root.page.text.takeaway, icon: "shopping-bag-open" }
            ]
            selected: root.page.orderType
            onChanged: value => root.page.setOrderType(value)
        }
        AbstractButton {
            objectName: "editNote"
            implicitWidth: 46
            implicitHeight: 46
            hoverEnabled: true
            Accessible.name: root.page.hasNote ? root.page.text.noteTitle : root.page.text.noteAdd
            ToolTip.visible: hovered
            ToolTip.text: Accessible.name
            background: Rectangle {
                radius: 12
                color: parent.down ? Theme.alpha(Theme.colors.onSurface, 0.08) : "transparent"
                border.width: 1
                border.color: Theme.colors.outlineVariant
            }
            contentItem: Item {
                VarnoqIcon { anchors.centerIn: parent; icon: root.page.hasNote ? "note" : "note-pencil"; size: 20; color: Theme.colors.onSurfaceVariant }
            }
            onClicked: root.page.editNote()
        }
    }
    AbstractButton {
        objectName: "notePreview"
        visible: root.page.hasNote
        Layout.fillWidth: true
        implicitHeight: noteRow.implicitHeight + 16
        background: Rectangle { radius: 10; color: Theme.colors.surfaceContainerHigh }
        contentItem: Item {
            RowLayout {
                id: noteRow
                anchors.fill: parent
                anchors.margins: 8
                anchors.leftMargin: 12
                spacing: 8
                VarnoqIcon { icon: "note"; size: 16; color: Theme.colors.onSurfaceVariant }
                Text {
                    Layout.fillWidth: true
                    text: root.page.note
                    font: Theme.bodySmall
                    color: Theme.colors.onSurface
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
        onClicked: root.page.editNote()
    }
}
