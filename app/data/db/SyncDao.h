#pragma once

#include "data/db/PulledIncoming.h"
#include "data/db/PulledOpname.h"
#include "data/db/PushedRow.h"
#include "data/db/StockFigure.h"
#include "data/db/schema/PosDatabase.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <vector>

namespace varnoq {

class Connection;

// The store side of synchronisation: marking pushed rows and storing pulled
// ones. The sync engine converts its wire records into these parameters.
// The static steps run on the database's worker inside the caller's
// transaction (PosDatabase::transaction), so that a whole exchange is
// stored, or nothing of it.
class SyncDao
{
public:
    explicit SyncDao(PosDatabase database);

    const PosDatabase& database() const { return _database; }

    // Sets synced = true on each pushed row and changes nothing else. Event
    // rows are marked by id (a stock count with all of its lines); editable
    // records only while their clock text still equals the pushed one, so
    // an edit made while the exchange was in flight stays pending.
    static void _markPushed(Connection& c, const std::vector<PushedRow>& rows);

    // Stores pulled events as synced; a row whose key is already present
    // stays unchanged.
    static void _applyEntry(Connection& c, const PulledIncoming& receipt);
    // The count, then its lines numbered from 0 in the order given.
    static void _applyEntry(Connection& c, const PulledOpname& count);
    // Every column as pulled.
    static void _applyEntry(Connection& c, const StockMovementRow& movement);

    // The first full download of a joined till, in one transaction: drops
    // the previous "snapshot:" movements, runs applyEntries (the sync
    // engine's forced apply of the pulled entries), records each figure
    // other than 0 as the synced opening movement "snapshot:" + product id
    // at serverTime, and deletes the store meta "bootstrapPending".
    // applyEntries runs on the worker: it must capture by value.
    QFuture<void> applyBootstrap(const std::vector<StockFigure>& stock, const QString& serverTime,
                                 std::function<void(Connection&)> applyEntries = {}) const;

private:
    PosDatabase _database;
};

} // namespace varnoq
