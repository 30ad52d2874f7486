import QtQuick
import Varnoq.Ui

// The stock-count page ("Stok opname"), opened by name over the catalogue;
// `closed()` when it is left.
StockPage {
    id: root

    page: typeof shell !== "undefined" && shell ? shell.createController("OpnameScreen", root) : null
    mode: "opname"
    title: t.opnameTitle || ""
    segments: [
        { value: 0, label: t.stockTabCount, icon: "list-checks" },
        { value: 1, label: t.stockTabHistory, icon: "clock-counter-clockwise" }
    ]
    discardTitle: t.opnameDiscardTitle || ""
    discardBody: t.opnameDiscardBody || ""
    historyIcon: "list-checks"
    historyEmptyTitle: t.opnameHistoryEmptyTitle || ""
    historyEmptyMessage: t.opnameHistoryEmptyMessage || ""
    pickTitle: t.opnamePickTitle || ""
    pickMessage: t.opnamePickMessage || ""

    Component { id: noteSheet; OpnameNoteSheet {} }

    summaryPane: OpnameSummaryPane { page: root.page }
    panelContent: OpnameDraftPanel {
        page: root.page
        areaHeight: root.height
        onEditNote: root.showSheet(noteSheet, { page: root.page })
    }
}
