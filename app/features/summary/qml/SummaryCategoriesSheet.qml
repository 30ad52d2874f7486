import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// Every category of the period in a sheet or side pane.
ColumnLayout {
    id: root
    objectName: "categoriesSheet"

    property var list: ({})
    property var strings: ({})
    property bool pane: false
    property var sheet: null
    // The list scrolls inside the sheet's or pane's height.
    height: parent ? parent.height : implicitHeight

    spacing: 0

    PaneHeader {
        Layout.fillWidth: true
        title: root.list.title || ""
        subtitle: root.list.subtitle || ""
        closable: true
        onClose: if (root.sheet) root.sheet.done(undefined)
    }
    ListView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: contentHeight
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 12
        clip: true
        model: root.list.rows || []
        delegate: ColumnLayout {
            required property var modelData
            required property int index
            width: ListView.view.width
            spacing: 0
            Rectangle { visible: index > 0; Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.hairline }
            SummaryCategoryRow { Layout.fillWidth: true; row: modelData }
        }
    }
}
