import QtQuick
import Varnoq.Ui

// The goods-receiving page ("Barang datang"), opened by name over the
// catalogue; `closed()` when it is left.
StockPage {
    id: root

    page: typeof shell !== "undefined" && shell ? shell.createController("IncomingScreen", root) : null
    mode: "incoming"
    title: t.stockIncomingTitle || ""
    segments: [
        { value: 0, label: t.stockTabReceive, icon: "truck" },
        { value: 1, label: t.stockTabHistory, icon: "clock-counter-clockwise" }
    ]
    discardTitle: t.incomingDiscardTitle || ""
    discardBody: t.incomingDiscardBody || ""
    historyIcon: "truck"
    historyEmptyTitle: t.incomingHistoryEmptyTitle || ""
    historyEmptyMessage: t.incomingHistoryEmptyMessage || ""
    pickTitle: t.incomingPickTitle || ""
    pickMessage: t.incomingPickMessage || ""

    Component { id: priceSheet; IncomingPriceSheet {} }
    Component { id: metaSheet; IncomingMetaSheet {} }

    function editPrice(key) {
        const sheetController = root.page.editPrice(key);
        if (!sheetController)
            return;
        root.showSheet(priceSheet, { controller: sheetController, t: root.t })
            .then(() => sheetController.close());
    }
    function editMeta() {
        root.showSheet(metaSheet, { page: root.page });
    }

    summaryPane: IncomingSummaryPane {
        page: root.page
        onEditPrice: key => root.editPrice(key)
    }
    panelContent: IncomingDraftPanel {
        page: root.page
        areaHeight: root.height
        onEditPrice: key => root.editPrice(key)
        onEditMeta: root.editMeta()
    }
}
