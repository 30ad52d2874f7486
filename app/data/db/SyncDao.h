#pragma once

#include "data/db/PulledIncoming.h"
#include "data/db/PulledOpname.h"
#include "data/db/PushedRow.h"
#include "data/db/StockFigure.h"
#include "data/db/schema/PosDatabase.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <limits>
#include <vector>

namespace varnoq {

class Connection;
class PushItem;
struct SyncResponse;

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

    // ---------------------------------------------------------------------
    // The wire side, defined with the sync engine (data/sync), which owns
    // the wire records: SyncDaoPush.cpp and SyncDaoApply.cpp there.
    // ---------------------------------------------------------------------

    // Rows waiting for the cloud as push items, kind after kind (profile,
    // categories, owner lock, products, price changes, staff, sales, voids,
    // goods received, stock counts, movements), at most 250 rows per table
    // and the first `limit` items of that order; a sale with its items and a
    // count with its lines by line number.
    QFuture<std::vector<PushItem>> dirtyPushItems(
        std::size_t limit = std::numeric_limits<std::size_t>::max()) const;

    // One exchange's reply in one transaction: each entry applied as if in a
    // savepoint of its own (an entry that cannot be stored is set aside in
    // the local note "syncRejected", once per entry however often it is
    // pulled, and the rest goes on), the pushed items marked, the pulled
    // stamps absorbed into this till's clock, then the reply's position
    // stored: local note "cursor", store metas "epoch", "usage" and
    // "lastSync". While a first full download comes in pages, the movements
    // of the later pages that its figures count come off the openings.
    // Fails with SyncException "rejected_entries" (nothing stored) when more
    // than maxRejected distinct entries that the store refused would be set
    // aside; entries that can never apply (unreadable, without their key or
    // a valid stamp, figures beyond 64 bits) never count: the note keeps the
    // latest of them in the room left.
    QFuture<void> applySyncResponse(const SyncResponse& reply, const std::vector<PushItem>& pushed) const;
    // The first full download: every entry applied with force, the opening
    // stock written as "snapshot:" movements (the server's figure less the
    // product's movements it already holds), "bootstrapPending" deleted and
    // the reply's position stored, in one transaction. When more pages
    // follow, the local note "openingFigures" keeps what the figures count
    // until they are in.
    QFuture<void> applyBootstrap(const SyncResponse& reply) const;
    // The server lost history: every row pending again, the cursor and the
    // server's epoch stored, in one transaction.
    QFuture<void> applyRegression(qint64 cursor, const QString& epoch) const;
    // Tries the set-aside entries again; those that now apply leave the
    // note, an entry noted more than once stays once. Returns how many
    // remain set aside.
    QFuture<int> retryRejected() const;

    // Applies one pulled entry (force: editable records whatever their
    // stamp). Throws on a storage failure.
    static void _applyEntry(Connection& c, const PushItem& entry, bool force = false);

    // The store's own steps, for the apply functions on the worker.
    static std::optional<QString> _readLocal(Connection& c, const QString& key);
    static void _writeLocal(Connection& c, const QString& key, const QString& value);
    static void _writeMeta(Connection& c, const QString& key, const QString& value);
    static void _followOperator(Connection& c, bool active, const std::optional<QString>& staffId,
                                const std::optional<QString>& name);

    // The most entries the note holds; entries the store refused beyond
    // this make the reply fail as a whole.
    static constexpr int maxRejected = 1000;

private:
    PosDatabase _database;
};

} // namespace varnoq
