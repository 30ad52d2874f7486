import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The whole best-sellers list in a sheet or side pane; the hint closes a
// list that was cut at twenty rows.
ColumnLayout {
    id: root
    objectName: "topProductsSheet"

    property var list: ({})
    property var strings: ({})
    property bool pane: false
    property var sheet: null
    // The list scrolls inside the sheet's or pane's height.
    height: parent ? parent.height : implicitHeight

    spacing: 0

    PaneHeader {
        id: header
        Layout.fillWidth: true
        title: root.list.title || ""
        subtitle: root.list.subtitle || ""
        closable: true
        onClose: if (root.sheet) root.sheet.done(undefined)
    }
    ListView {
        id: rows
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: contentHeight
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        clip: true
        model: root.list.rows || []
        delegate: ColumnLayout {
            required property var modelData
            required property int index
            width: ListView.view.width
            spacing: 0
            Rectangle { visible: index > 0; Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.hairline }
            SummaryTopProductRow { Layout.fillWidth: true; row: modelData }
        }
        footer: Text {
            visible: (root.list.hint || "").length > 0
            width: ListView.view.width
            height: visible ? implicitHeight + 24 : 0
            topPadding: 12
            text: root.list.hint || ""
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }
}
