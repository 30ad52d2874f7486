/*
 * Sums up what waits for sync: push items become labelled rows with a count, and a JSON note
 * becomes the number of its entries. The rows are built from the label function, so grouping
 * follows the shown text.
 */
#include "SyncQueue.h"

#include <nlohmann/json.hpp>

namespace varnoq {

QString syncQueueLabel(const AppLocalizations& strings, const PushItem& item)
{
    switch (item.kindOrder()) {
    case 0:
        return strings.syncQueueProfile();
    case 1:
        return strings.syncQueueCategories();
    case 2:
        return strings.syncQueueOwnerLock();
    case 3:
        return strings.syncQueueProducts();
    case 4:
        return strings.syncQueuePriceChanges();
    case 5:
        return strings.syncQueueStaff();
    case 6:
        return strings.syncQueueSales();
    case 7:
        return strings.syncQueueVoids();
    case 8:
        return strings.syncQueueIncoming();
    case 9:
        return strings.syncQueueOpname();
    case 10:
        return strings.syncQueueMovements();
    }
    // A kind outside 0 to 10 shows its raw name.
    return item.kind();
}

std::vector<SyncQueueRow> syncQueueRows(const AppLocalizations& strings, const std::vector<PushItem>& items)
{
    std::vector<SyncQueueRow> rows;
    for (const PushItem& item : items) {
        const QString label = syncQueueLabel(strings, item);
        // Sales, products, sales gives two rows: sales 2, then products 1.
        auto it = std::find_if(rows.begin(), rows.end(), [&](const SyncQueueRow& r) { return r.label == label; });
        if (it == rows.end())
            rows.push_back({label, 1});
        else
            ++it->count;
    }
    return rows;
}

int rejectedEntryCount(const std::optional<QString>& note)
{
    if (!note)
        return 0;
    // With exceptions off, malformed text parses to a discarded value, which is no array and so
    // counts 0.
    const auto json = nlohmann::json::parse(note->toStdString(), nullptr, false);
    return json.is_array() ? int(json.size()) : 0;
}

} // namespace varnoq
