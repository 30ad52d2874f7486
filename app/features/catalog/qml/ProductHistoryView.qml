import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// A product's history: the newest five under the detail (section), or every
// entry in place of the detail (pane). "Stok" / "Harga" when tracked.
ColumnLayout {
    id: root

    required property var controller
    property bool pane: false
    signal viewAll()
    signal back()

    readonly property var c: controller
    objectName: pane ? "historyPane" : "historySection"
    spacing: 12

    PaneHeader {
        visible: root.pane
        Layout.fillWidth: true
        title: root.c.title
        leading: IconButton { objectName: "historyBack"; iconName: "arrow-left"; tooltip: root.c.text.back; onClicked: root.back() }
    }
    SegmentedToggle {
        visible: root.c.tracked
        Layout.fillWidth: true
        Layout.leftMargin: root.pane ? 20 : 0
        Layout.rightMargin: root.pane ? 20 : 0
        segments: [{ value: "stock", label: root.c.text.stock }, { value: "price", label: root.c.text.price }]
        selected: root.c.kind
        onChanged: value => root.c.kind = value
    }
    BusyIndicator { visible: root.c.loading; running: visible; Layout.alignment: Qt.AlignHCenter; implicitWidth: 20; implicitHeight: 20 }
    Text {
        objectName: "historyMessage"
        visible: !root.c.loading && root.c.entries.length === 0
        Layout.fillWidth: true
        Layout.fillHeight: root.pane
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: root.c.errorText.length > 0 ? root.c.errorText : root.c.emptyText
        font: Theme.bodyMedium
        color: root.c.errorText.length > 0 ? Theme.colors.error : Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    ListView {
        id: list
        visible: root.c.entries.length > 0
        Layout.fillWidth: true
        Layout.fillHeight: root.pane
        Layout.preferredHeight: root.pane ? -1 : contentHeight
        Layout.leftMargin: root.pane ? 20 : 0
        Layout.rightMargin: root.pane ? 20 : 0
        interactive: root.pane
        clip: true
        model: root.c.entries
        delegate: ColumnLayout {
            required property var modelData
            width: list.width
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                spacing: 12
                VarnoqIcon { icon: modelData.icon; size: 18; color: Theme.colors.onSurfaceVariant; Layout.alignment: Qt.AlignTop }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text { visible: modelData.title !== undefined; text: modelData.title || ""; font: Theme.font(Theme.BodyMedium, { weight: 600 }); color: Theme.colors.onSurface }
                    // The lines stand in a positioner: a layout that holds a
                    // Repeater's rows directly can still lay out a row after a
                    // change of the entries destroyed it.
                    Column {
                        id: lineColumn
                        visible: lineRepeater.count > 0
                        Layout.fillWidth: true
                        spacing: 2
                        Repeater {
                            id: lineRepeater
                            model: modelData.lines || []
                            RowLayout {
                                required property var modelData
                                width: lineColumn.width
                                Text { text: modelData.label; font: Theme.bodyMedium; color: Theme.colors.onSurfaceVariant }
                                Text { Layout.fillWidth: true; horizontalAlignment: Text.AlignRight; text: modelData.value; font: Theme.monoFont(13, 600); color: Theme.colors.onSurface; elide: Text.ElideLeft }
                            }
                        }
                    }
                    Text { text: modelData.subtitle; font: Theme.bodySmall; color: Theme.colors.onSurfaceVariant; Layout.fillWidth: true; elide: Text.ElideRight }
                }
                Text { visible: modelData.quantity !== undefined; text: modelData.quantity || ""; font: Theme.monoFont(14, 600); color: Theme.colors.onSurface }
            }
            Rectangle { visible: !modelData.last; Layout.fillWidth: true; height: 1; color: Theme.hairline }
        }
    }
    TextButton {
        objectName: "historyViewAll"
        visible: !root.pane && root.c.hasMore
        text: root.c.text.viewAll
        onClicked: root.viewAll()
    }
}
