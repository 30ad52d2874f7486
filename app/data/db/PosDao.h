#pragma once

#include "core/ActiveOperator.h"
#include "core/Clock.h"
#include "data/db/engine/LiveQuery.h"
#include "data/db/schema/PosDatabase.h"

#include <QDateTime>
#include <QFuture>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

class Connection;

// The one door to a store database: every read, write and live query of
// store data goes through one of its operations. Made once per open store
// database (by the dependency container, the store manager and the demo
// store) from the database, a clock and this till's reference; immutable
// afterwards, so copies are cheap and equivalent.
//
// Conventions of every operation:
// - Asynchronous: each statement or transaction runs on the database's
//   worker; results come back as QFuture (continue on the UI thread with
//   .then(context, ...)). Live views return a LiveQuery that emits the
//   current value first and again after every committed write to a table
//   it reads.
// - A write of several rows is one transaction: all of it is stored or none.
// - Editable records (store_profile, categories, products, staff,
//   owner_locks) get a fresh stamp from nextHlc and synced = false on every
//   local edit; event rows are inserted with synced = false. Only the sync
//   engine sets synced = true.
// - A rule broken by the caller's input raises DataFormatException (a
//   finished Indonesian sentence or a snake_case code, DataErrorCode) and
//   nothing is written. Database failures reach the caller unchanged.
//
// The declaration is split by topic; the definitions live in PosDao.cpp
// (frame) and PosDao<Topic>.cpp.
class PosDao
{
public:
    // ===================================================================
    // Frame: construction, store meta and local notes, clock stamps,
    // local identity, till session, store state (PosDao.cpp)
    // ===================================================================

    // A null clock means the system clock. tillRef is this device's till
    // reference, none while the demo store starts and seeds.
    explicit PosDao(PosDatabase database, std::shared_ptr<const Clock> clock = {},
                    std::optional<QString> tillRef = std::nullopt);

    const PosDatabase& database() const { return _database; }
    const Clock& clock() const { return *_env.clock; }
    const std::optional<QString>& tillRef() const { return _env.tillRef; }

    // Store meta (meta_entries): store-wide settings and signals.
    QFuture<std::optional<QString>> readMeta(const QString& key) const;
    // Insert, or update the value of an existing key (one upsert).
    QFuture<void> writeMeta(const QString& key, const QString& value) const;
    // The number of rows deleted, 0 or 1.
    QFuture<int> deleteMeta(const QString& key) const;
    // The key's value (none while absent), again after every write to meta_entries.
    std::unique_ptr<LiveQuery<std::optional<QString>>> watchMeta(const QString& key) const;

    // Local notes (local_notes): this till's own working state; never
    // watched, never deleted.
    QFuture<std::optional<QString>> readLocal(const QString& key) const;
    QFuture<void> writeLocal(const QString& key, const QString& value) const;

    // The next clock stamp of this till (Hlc text), kept in the local note
    // "hlc" so that it never goes backwards, even across restarts.
    QFuture<QString> nextHlc() const;

    // Gives an opened store its till reference, usage record and profile row.
    QFuture<void> ensureLocalIdentity() const;
    // Inserts the placeholder profile row when there is none.
    QFuture<void> ensureProfile() const;

    // Till session (store meta "activeOperator" and "activeSession").
    QFuture<void> sessionLapsed() const;
    QFuture<void> endSession() const;
    // Opens a till session for the operator in one step (operator and the
    // session's start = now).
    QFuture<void> writeSession(const ActiveOperator& op) const;
    // Keeps the signed-in operator in step with an edit of the staff member
    // (or, with no staff id, the owner) it stands for.
    QFuture<void> followOperator(bool active, const std::optional<QString>& staffId,
                                 const std::optional<QString>& name = std::nullopt) const;

    QFuture<bool> bootstrapPending() const;
    QFuture<void> clearBootstrap() const;
    // True while the store holds no business data (profile, meta, notes,
    // sale lines, count lines and price changes do not count).
    QFuture<bool> isEmptyStore() const;

    // The till reference chain: this object's reference, else the store meta
    // "tillRef", else "local-till". nextHlc and the queue code use it.
    QFuture<QString> effectiveTillRef() const;

    // The lowest clock text, given to a profile row a till creates by itself.
    static constexpr const char* placeholderHlc = "0000000000000-00000-00000000";

    // Text form of stored times: UTC, ISO-8601 with milliseconds and "Z".
    static QString isoUtc(const QDateTime& time);

    // ===================================================================
    // Store profile, QRIS, staff, owner lock and logos (PosDaoProfile.cpp)
    // ===================================================================

    // ===================================================================
    // Stock ledger (PosDaoStock.cpp)
    // ===================================================================

    // ===================================================================
    // Sales recording (PosDaoSales.cpp)
    // ===================================================================

    // ===================================================================
    // Catalogue data (PosDaoCatalogue.cpp)
    // ===================================================================

    // ===================================================================
    // Catalogue import and undo (PosDaoImport.cpp)
    // ===================================================================

    // ===================================================================
    // Connection adoption and sync bookkeeping (PosDaoConnection.cpp)
    // ===================================================================

    // ===================================================================
    // Sales list queries (PosDaoSalesList.cpp)
    // ===================================================================

private:
    // What a job on the worker needs besides its connection. Jobs capture a
    // copy of this, never the database (which must not be released on its
    // own worker thread) nor `this` (the object may be dropped while a job
    // still waits).
    struct Env
    {
        std::shared_ptr<const Clock> clock;
        std::optional<QString> tillRef;

        QDateTime now() const { return clock->now(); }
        QString nowText() const { return isoUtc(clock->now()); }
    };

    // -------------------------------------------------------------------
    // Frame steps run on the worker, usable inside any operation's
    // transaction (PosDao.cpp).
    // -------------------------------------------------------------------
    static std::optional<QString> _readMetaIn(Connection& c, const QString& key);
    static void _writeMetaIn(Connection& c, const QString& key, const QString& value);
    static int _deleteMetaIn(Connection& c, const QString& key);
    static std::optional<QString> _readLocalIn(Connection& c, const QString& key);
    static void _writeLocalIn(Connection& c, const QString& key, const QString& value);
    static QString _tillRefIn(Connection& c, const Env& env);
    static QString _nextHlcIn(Connection& c, const Env& env);
    static void _ensureProfileIn(Connection& c);
    static void _endSessionIn(Connection& c);
    static void _followOperatorIn(Connection& c, bool active, const std::optional<QString>& staffId,
                                  const std::optional<QString>& name);
    // The first 8 hexadecimal digits of the SHA-256 of the till reference.
    static QString _hlcNode(const QString& tillRef);

    // -------------------------------------------------------------------
    // Profile, staff and logo steps (PosDaoProfile.cpp)
    // -------------------------------------------------------------------

    // -------------------------------------------------------------------
    // Stock steps (PosDaoStock.cpp)
    // -------------------------------------------------------------------

    // -------------------------------------------------------------------
    // Sales steps (PosDaoSales.cpp)
    // -------------------------------------------------------------------

    // -------------------------------------------------------------------
    // Catalogue steps (PosDaoCatalogue.cpp)
    // -------------------------------------------------------------------

    // -------------------------------------------------------------------
    // Import steps (PosDaoImport.cpp)
    // -------------------------------------------------------------------

    // -------------------------------------------------------------------
    // Connection and sync bookkeeping steps (PosDaoConnection.cpp)
    // -------------------------------------------------------------------

    // -------------------------------------------------------------------
    // Sales list steps (PosDaoSalesList.cpp)
    // -------------------------------------------------------------------

    PosDatabase _database;
    Env _env;
};

} // namespace varnoq
