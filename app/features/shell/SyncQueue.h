#pragma once

#include "data/sync/wire/PushItem.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QString>

#include <vector>

namespace varnoq {

// One row of the sync queue: a kind of record and how many wait.
struct SyncQueueRow {
    QString label;
    int count = 0;
    bool operator==(const SyncQueueRow&) const = default;
};

// The label of a push item's kind ("Riwayat" for sales, "Stok" for stock
// movements, ...).
QString syncQueueLabel(const AppLocalizations& strings, const PushItem& item);
// Counts the items by label, in the order labels first occur.
std::vector<SyncQueueRow> syncQueueRows(const AppLocalizations& strings, const std::vector<PushItem>& items);
// The number of entries the sync engine set aside (local note
// "syncRejected", a JSON array); 0 for none or an unreadable note.
int rejectedEntryCount(const std::optional<QString>& note);

} // namespace varnoq
