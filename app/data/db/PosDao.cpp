/*
 * Keeps the key/value state of a store and builds on it the till reference, the clock stamps, the
 * signed-in operator's session and the first records of an opened store. The static steps ending
 * in In work on a connection they are handed and open no transaction themselves, so they can be
 * combined inside a larger one. The public methods queue them on the database: run for a single
 * statement, transaction where a read decides a write or several writes belong together. Queued
 * lambdas hold copies of their arguments, since the caller's references may be gone when the job
 * starts.
 */
#include "data/db/PosDao.h"
#include "core/ClockOrSystem.h"

#include "core/Hlc.h"
#include "core/Identifiers.h"
#include "core/TillSession.h"
#include "data/db/engine/Connection.h"
#include "varnoq_l10n/AppLocalizationsId.h"

#include <QCryptographicHash>

#include <nlohmann/json.hpp>

namespace varnoq {

namespace {

// These texts are the stored keys themselves: changing one leaves the value that existing stores
// hold under the old key unread.
const QString kMetaTillRef = QStringLiteral("tillRef");
const QString kMetaActiveOperator = QStringLiteral("activeOperator");
const QString kMetaActiveSession = QStringLiteral("activeSession");
const QString kMetaBootstrapPending = QStringLiteral("bootstrapPending");
const QString kMetaUsage = QStringLiteral("usage");
// A key of local_notes, unlike the ones above, which belong to meta_entries.
const QString kLocalHlc = QStringLiteral("hlc");

} // namespace

PosDao::PosDao(PosDatabase database, std::shared_ptr<const Clock> clock, std::optional<QString> tillRef)
    : _database(std::move(database)), _env{clockOrSystem(std::move(clock)), std::move(tillRef)}
{
}

QString PosDao::isoUtc(const QDateTime& time)
{
    // Converting to UTC first gives every stored time the same "Z" form, so texts compare in time
    // order: 07:00 at +07:00 is written as 00:00:00.000Z.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// ---------------------------------------------------------------------------
// Store meta and local notes
// ---------------------------------------------------------------------------

std::optional<QString> PosDao::_readMetaIn(Connection& c, const QString& key)
{
    const auto row = c.selectOne(QStringLiteral("SELECT value FROM meta_entries WHERE key = ?"), {key});
    // No row gives none, which callers can tell apart from a key stored with an empty text.
    if (!row)
        return std::nullopt;
    return row->text(u"value");
}

void PosDao::_writeMetaIn(Connection& c, const QString& key, const QString& value)
{
    // The upsert relies on key being unique in meta_entries; excluded.value is the value this
    // insert tried to store.
    c.execute(QStringLiteral("INSERT INTO meta_entries (key, value) VALUES (?, ?) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
              {key, value});
}

int PosDao::_deleteMetaIn(Connection& c, const QString& key)
{
    return c.execute(QStringLiteral("DELETE FROM meta_entries WHERE key = ?"), {key});
}

std::optional<QString> PosDao::_readLocalIn(Connection& c, const QString& key)
{
    const auto row = c.selectOne(QStringLiteral("SELECT value FROM local_notes WHERE key = ?"), {key});
    if (!row)
        return std::nullopt;
    return row->text(u"value");
}

void PosDao::_writeLocalIn(Connection& c, const QString& key, const QString& value)
{
    c.execute(QStringLiteral("INSERT INTO local_notes (key, value) VALUES (?, ?) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
              {key, value});
}

QFuture<std::optional<QString>> PosDao::readMeta(const QString& key) const
{
    return _database.run([key](Connection& c) { return _readMetaIn(c, key); });
}

QFuture<void> PosDao::writeMeta(const QString& key, const QString& value) const
{
    return _database.run([key, value](Connection& c) { _writeMetaIn(c, key, value); });
}

QFuture<int> PosDao::deleteMeta(const QString& key) const
{
    return _database.run([key](Connection& c) { return _deleteMetaIn(c, key); });
}

std::unique_ptr<LiveQuery<std::optional<QString>>> PosDao::watchMeta(const QString& key) const
{
    return _database.watch<std::optional<QString>>(
        QStringLiteral("SELECT value FROM meta_entries WHERE key = ?"), {key},
        [](const SqlRows& rows) -> std::optional<QString> {
            // A deleted key makes the result empty, so watchers receive none instead of keeping
            // the last value.
            if (rows.empty())
                return std::nullopt;
            return rows.front().text(u"value");
        });
}

QFuture<std::optional<QString>> PosDao::readLocal(const QString& key) const
{
    return _database.run([key](Connection& c) { return _readLocalIn(c, key); });
}

QFuture<void> PosDao::writeLocal(const QString& key, const QString& value) const
{
    return _database.run([key, value](Connection& c) { _writeLocalIn(c, key, value); });
}

// ---------------------------------------------------------------------------
// Till reference and clock stamps
// ---------------------------------------------------------------------------

QString PosDao::_tillRefIn(Connection& c, const Env& env)
{
    // Only an absent reference falls through to the next source; an empty one is returned as it
    // stands. The final fallback is returned without being stored.
    if (env.tillRef)
        return *env.tillRef;
    if (auto stored = _readMetaIn(c, kMetaTillRef))
        return *stored;
    return QStringLiteral("local-till");
}

QFuture<QString> PosDao::effectiveTillRef() const
{
    return _database.run([env = _env](Connection& c) { return _tillRefIn(c, env); });
}

QString PosDao::_hlcNode(const QString& tillRef)
{
    // Hashing gives a reference of any length or alphabet a node of fixed width, and the same
    // reference gives the same node after a restart.
    const QByteArray digest = QCryptographicHash::hash(tillRef.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(8));
}

// Must run inside a transaction, because the note it reads decides the stamp it writes. If the
// caller's transaction rolls back, the note returns to its earlier value together with the rows
// that carried the stamp.
QString PosDao::_nextHlcIn(Connection& c, const Env& env)
{
    const QString node = _hlcNode(_tillRefIn(c, env));
    // An absent or unreadable note restarts at the current time.
    const auto previous = Hlc::tryParse(_readLocalIn(c, kLocalHlc).value_or(QString()));
    // The namespace is spelled out because plain nextHlc would name the member function here.
    const QString stamp = varnoq::nextHlc(previous, env.now(), node).format();
    _writeLocalIn(c, kLocalHlc, stamp);
    return stamp;
}

QFuture<QString> PosDao::nextHlc() const
{
    // Read and write of the note in one transaction, so no two stamps interleave.
    return _database.transaction([env = _env](Connection& c) { return _nextHlcIn(c, env); });
}

QString PosDao::_idList(const QStringList& ids)
{
    // Started explicitly as an array: an empty list must dump as [], which matches no id, whereas
    // a default json value would dump as null.
    nlohmann::json array = nlohmann::json::array();
    for (const auto& id : ids)
        array.push_back(id.toStdString());
    return QString::fromStdString(array.dump());
}

// ---------------------------------------------------------------------------
// Identity and profile
// ---------------------------------------------------------------------------

void PosDao::_ensureProfileIn(Connection& c)
{
    const auto footer = AppLocalizationsId().profileDefaultFooter();
    // The fixed id 1 with InsertOrIgnore makes repeated calls harmless: an existing profile
    // conflicts and keeps its contents.
    c.insert(StoreProfilesTable(),
             StoreProfilesCompanion::insert(QString(), QString::fromLatin1(placeholderHlc))
                 .withId(qint64(1))
                 .withCurrency(QStringLiteral("IDR"))
                 .withFooter(footer)
                 .withSynced(false),
             InsertMode::InsertOrIgnore);
}

QFuture<void> PosDao::ensureProfile() const
{
    return _database.run([](Connection& c) { _ensureProfileIn(c); });
}

QFuture<void> PosDao::ensureLocalIdentity() const
{
    // Each step acts only on what is absent, so calling this at every opening keeps the existing
    // reference, usage and profile.
    return _database.transaction([](Connection& c) {
        if (!_readMetaIn(c, kMetaTillRef))
            _writeMetaIn(c, kMetaTillRef, newId());
        if (!_readMetaIn(c, kMetaUsage)) {
            // The ordered type keeps insertion order, storing {"tills":1,"staff":0}; the plain
            // json type would sort staff first.
            nlohmann::ordered_json usage;
            usage["tills"] = 1;
            usage["staff"] = 0;
            _writeMetaIn(c, kMetaUsage, QString::fromStdString(usage.dump()));
        }
        _ensureProfileIn(c);
    });
}

// ---------------------------------------------------------------------------
// Till session
// ---------------------------------------------------------------------------

void PosDao::_endSessionIn(Connection& c)
{
    // One statement: both keys go together or neither does.
    c.execute(QStringLiteral("DELETE FROM meta_entries WHERE key IN (?, ?)"),
              {kMetaActiveOperator, kMetaActiveSession});
}

QFuture<void> PosDao::endSession() const
{
    return _database.transaction([](Connection& c) { _endSessionIn(c); });
}

QFuture<void> PosDao::writeSession(const ActiveOperator& op) const
{
    // The operator is encoded before queuing, but the clock is read when the job runs, so time
    // spent waiting does not shorten the session.
    return _database.transaction([env = _env, text = op.encode()](Connection& c) {
        _writeMetaIn(c, kMetaActiveOperator, text);
        _writeMetaIn(c, kMetaActiveSession, TillSession(env.now()).encode());
    });
}

QFuture<void> PosDao::sessionLapsed() const
{
    // Check and deletion share one transaction, so a session opened meanwhile cannot be ended on
    // the strength of an older one. With either key missing nothing is deleted.
    return _database.transaction([env = _env](Connection& c) {
        const auto session = _readMetaIn(c, kMetaActiveSession);
        const auto op = _readMetaIn(c, kMetaActiveOperator);
        if (!session || !op)
            return;
        // Only the two keys' presence counts: an unreadable operator still
        // ends with its lapsed session.
        if (TillSession::decode(*session).lapsedAt(env.now()))
            _endSessionIn(c);
    });
}

void PosDao::_followOperatorIn(Connection& c, bool active, const std::optional<QString>& staffId,
                               const std::optional<QString>& name)
{
    const auto op = ActiveOperator::decode(_readMetaIn(c, kMetaActiveOperator));
    // Two absent staff ids compare equal, which is how an edit of the owner matches a signed-in
    // owner.
    if (!op || op->staffId() != staffId)
        return;
    // Deactivation comes before the name, so an edit that does both ends the session without
    // rewriting the operator.
    if (!active) {
        _endSessionIn(c);
        return;
    }
    // An unchanged name is not written, sparing watchers of meta_entries a needless update. The
    // session key is untouched, so renaming does not restart the session's time.
    if (name && *name != op->name())
        _writeMetaIn(c, kMetaActiveOperator, op->copyWith(*name).encode());
}

QFuture<void> PosDao::followOperator(bool active, const std::optional<QString>& staffId,
                                     const std::optional<QString>& name) const
{
    return _database.transaction(
        [active, staffId, name](Connection& c) { _followOperatorIn(c, active, staffId, name); });
}

// ---------------------------------------------------------------------------
// Store state
// ---------------------------------------------------------------------------

QFuture<bool> PosDao::bootstrapPending() const
{
    // An absent key compares unequal to "1", so it reads as not pending, like any other text.
    return _database.run([](Connection& c) { return _readMetaIn(c, kMetaBootstrapPending) == QStringLiteral("1"); });
}

QFuture<void> PosDao::clearBootstrap() const
{
    return _database.run([](Connection& c) { _deleteMetaIn(c, kMetaBootstrapPending); });
}

QFuture<bool> PosDao::isEmptyStore() const
{
    return _database.run([](Connection& c) {
        // One statement counts all the tables in the same state of the database. Archived rows
        // count too: no products and one inactive staff member total 1, so the store is not empty.
        const auto row = c.selectOne(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM products) + (SELECT COUNT(*) FROM categories)"
            " + (SELECT COUNT(*) FROM sales) + (SELECT COUNT(*) FROM sale_voids)"
            " + (SELECT COUNT(*) FROM incoming_receipts) + (SELECT COUNT(*) FROM opname_sessions)"
            " + (SELECT COUNT(*) FROM stock_movements) + (SELECT COUNT(*) FROM staff)"
            " + (SELECT COUNT(*) FROM owner_locks) AS total"));
        // A SELECT without FROM yields exactly one row, so the row is used without a check.
        return row->integer(u"total") == 0;
    });
}

} // namespace varnoq
