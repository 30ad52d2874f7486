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

    PaneHeader { Layout.fillWidth: true; title: root.page.text.filter; closable: true; onClose: if (root.sheet) root.sheet.done(undefined) }
    SectionBlock { Layout.fillWidth: true; Layout.margins: 20; Layout.bottomMargin: 0; title: root.page.text.stockSection }
    Repeater {
        model: root.page.filterOptions
        FilterOption {
            required property var modelData
            objectName: "filterOption_" + modelData.index
            label: modelData.label
            selected: modelData.selected
            onTapped: { if (root.sheet) root.sheet.done(undefined); root.page.stockFilter = modelData.index }
        }
    }
    SectionBlock { Layout.fillWidth: true; Layout.margins: 20; Layout.topMargin: 24; Layout.bottomMargin: 0; title: root.page.text.sortSection }
    Repeater {
        model: root.page.sortOptions
        FilterOption {
            required property var modelData
            label: modelData.label
            selected: modelData.selected
            onTapped: { if (root.sheet) root.sheet.done(undefined); root.page.stockSort = modelData.index }
        }
    }
    Item { Layout.preferredHeight: 16 }
}
