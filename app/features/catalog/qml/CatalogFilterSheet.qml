import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The compact layout's "Filter" sheet: the stock filters with their counts
// and the sorts; a tap closes the sheet, then applies the choice.
ColumnLayout {
    id: root

    required property var page
    property var sheet: null
    spacing: 0
    // The options stand in positioners, not in the layout itself: their lists
    // are made anew on every change of the page, and a layout that holds a
    // Repeater's rows directly can still lay out a row after it was destroyed.

    PaneHeader { Layout.fillWidth: true; title: root.page.text.filter; closable: true; onClose: if (root.sheet) root.sheet.done(undefined) }
    SectionBlock { Layout.fillWidth: true; Layout.margins: 20; Layout.bottomMargin: 0; title: root.page.text.stockSection }
    Column {
        Layout.fillWidth: true
        Repeater {
            model: root.page.filterOptions
            FilterOption {
                required property var modelData
                width: parent ? parent.width : 0
                objectName: "filterOption_" + modelData.index
                label: modelData.label
                selected: modelData.selected
                onTapped: { if (root.sheet) root.sheet.done(undefined); root.page.stockFilter = modelData.index }
            }
        }
    }
    SectionBlock { Layout.fillWidth: true; Layout.margins: 20; Layout.topMargin: 24; Layout.bottomMargin: 0; title: root.page.text.sortSection }
    Column {
        Layout.fillWidth: true
        Repeater {
            model: root.page.sortOptions
            FilterOption {
                required property var modelData
                width: parent ? parent.width : 0
                label: modelData.label
                selected: modelData.selected
                onTapped: { if (root.sheet) root.sheet.done(undefined); root.page.stockSort = modelData.index }
            }
        }
    }
    Item { Layout.preferredHeight: 16 }
}
