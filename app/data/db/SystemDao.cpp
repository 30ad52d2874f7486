/*
 * Stores the device's settings and its registry of stores, one asynchronous job per operation.
 * Public methods copy their arguments and table descriptions into a lambda for the database, and
 * the helpers ending in In do the shared SQL on the connection the job receives. Steps that belong
 * together run inside one job instead of chaining futures, and times are read from the clock
 * before the job is queued. The active store is just an id kept among the key/value entries, so it
 * can name a store that has no registry row.
 */
#include "data/db/SystemDao.h"
#include "core/ClockOrSystem.h"

#include "core/Identifiers.h"
#include "data/db/engine/Connection.h"
#include "data/db/engine/DatabaseException.h"

namespace varnoq {

namespace {

// Turns a key constant into the QString that SQL parameters take. Where a parameter is called key,
// it hides this function and means the caller's text.
QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// Steps run on the worker. Jobs capture table descriptions and values,
// never the database itself, which must not be released on its own worker.

std::optional<QString> readMetaIn(Connection& c, const QString& key)
{
    // A missing row gives none, while a stored empty text gives an empty string; tillRef() depends
    // on the difference.
    const auto row = c.selectOne(QStringLiteral("SELECT value FROM system_entries WHERE key = ?"), {key});
    if (!row)
        return std::nullopt;
    return row->text(u"value");
}

void writeMetaIn(Connection& c, const SystemEntriesTable& table, const QString& key, const QString& value)
{
    c.insert(table, SystemEntriesCompanion::insert(key, value), InsertMode::Upsert);
}

std::optional<StoreRegistryRow> storeByIdIn(Connection& c, const StoreRegistryTable& table, const QString& id)
{
    const auto row = c.selectOne(QStringLiteral("SELECT * FROM store_registry WHERE id = ?"), {id});
    if (!row)
        return std::nullopt;
    return table.map(*row);
}

void markOpenedIn(Connection& c, const StoreRegistryTable& table, const QString& id, const QString& openedAt)
{
    // The record carries only last_opened_at, so the other columns keep their values.
    c.update(table, StoreRegistryCompanion().withLastOpenedAt(openedAt), QStringLiteral("id = ?"), {id});
}

void setActiveStoreIn(Connection& c, const SystemEntriesTable& entries, const StoreRegistryTable& registry,
                      const QString& id, const QString& openedAt)
{
    // The entry is written without looking at the registry. For an id without a row,
    // markOpenedIn() changes nothing and activeStore() reads none.
    writeMetaIn(c, entries, key(SystemDao::keyActiveStoreId), id);
    markOpenedIn(c, registry, id, openedAt);
}

void upsertStoreIn(Connection& c, const StoreRegistryTable& table, const QString& id)
{
    // On an existing id the upsert overwrites just the columns given here; one left out, such as
    // last_opened_at, keeps its value. The server id has to be an explicit null: left out, an old
    // binding would survive the reset.
    const auto record = StoreRegistryCompanion::insert(id, QString())
                            .withServerId(Field<QString>::null())
                            .withStatus(QStringLiteral("active"))
                            .withBusinessMode(QStringLiteral("retail"))
                            .withCurrency(QStringLiteral("IDR"))
                            .withRole(QStringLiteral("owner"))
                            .withEnrolled(false);
    c.insert(table, record, InsertMode::Upsert);
}

QString ensureTillRefIn(Connection& c, const SystemEntriesTable& table)
{
    const auto stored = readMetaIn(c, key(SystemDao::keyTillRef));
    // An empty entry counts as missing: with "" stored, a new id replaces it, and the next call
    // returns that id unchanged.
    if (stored && !stored->isEmpty())
        return *stored;
    const QString fresh = newId();
    writeMetaIn(c, table, key(SystemDao::keyTillRef), fresh);
    return fresh;
}

} // namespace

// clockOrSystem() stands in for a null clock, so the methods below use _clock without a check.
SystemDao::SystemDao(SystemDatabase database, std::shared_ptr<const Clock> clock)
    : _database(std::move(database)), _clock(clockOrSystem(std::move(clock)))
{
}

// The text carries no offset and means local time only. Its fields are zero-padded, as in
// T09:05:07.040.
QString SystemDao::localTimeText(const QDateTime& time)
{
    // QDateTime keeps milliseconds, so the microsecond digits never appear.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// ---------------------------------------------------------------------------
// System entries
// ---------------------------------------------------------------------------

QFuture<std::optional<QString>> SystemDao::readMeta(const QString& key) const
{
    // The key is captured by copy, because the job can run after this call has returned and the
    // caller's string is gone.
    return _database.run([key](Connection& c) { return readMetaIn(c, key); });
}

QFuture<void> SystemDao::writeMeta(const QString& key, const QString& value) const
{
    return _database.run(
        [table = _database.systemEntries(), key, value](Connection& c) { writeMetaIn(c, table, key, value); });
}

QFuture<void> SystemDao::deleteMeta(const QString& key) const
{
    return _database.run(
        [key](Connection& c) { c.execute(QStringLiteral("DELETE FROM system_entries WHERE key = ?"), {key}); });
}

std::unique_ptr<LiveQuery<std::optional<QString>>> SystemDao::watchMeta(const QString& key) const
{
    return _database.watch<std::optional<QString>>(
        QStringLiteral("SELECT value FROM system_entries WHERE key = ?"), {key},
        [](const SqlRows& rows) -> std::optional<QString> {
            // The entry may be absent from the start or deleted while watched; front() must not be
            // called in either case.
            if (rows.empty())
                return std::nullopt;
            return rows.front().text(u"value");
        });
}

QFuture<void> SystemDao::writePrinter(const QString& name, const QString& address) const
{
    return _database.transaction([table = _database.systemEntries(), name, address](Connection& c) {
        writeMetaIn(c, table, key(keyPrinterName), name);
        writeMetaIn(c, table, key(keyPrinterAddress), address);
    });
}

QFuture<void> SystemDao::forgetPrinter() const
{
    return _database.transaction([](Connection& c) {
        c.execute(QStringLiteral("DELETE FROM system_entries WHERE key = ?"), {key(SystemDao::keyPrinterName)});
        c.execute(QStringLiteral("DELETE FROM system_entries WHERE key = ?"), {key(SystemDao::keyPrinterAddress)});
    });
}

QFuture<int> SystemDao::receiptColumns() const
{
    return _database.run([](Connection& c) {
        const auto value = readMetaIn(c, key(keyReceiptColumns));
        // An absent entry also compares unequal, so none, "32" and " 48" all give 32.
        return value == QStringLiteral("48") ? 48 : 32;
    });
}

QFuture<QString> SystemDao::tillRef() const
{
    // One job on the worker, so no other statement runs between the read and the write.
    return _database.run([table = _database.systemEntries()](Connection& c) {
        // Only an absent row leads to a new id; a stored empty text is returned as it is, unlike
        // in ensureTillRef().
        const auto stored = readMetaIn(c, key(keyTillRef));
        if (stored)
            return *stored;
        return ensureTillRefIn(c, table);
    });
}

QFuture<QString> SystemDao::ensureTillRef() const
{
    // Reading and writing in one job lets two overlapping calls agree: the second finds the id
    // stored by the first.
    return _database.run([table = _database.systemEntries()](Connection& c) { return ensureTillRefIn(c, table); });
}

QFuture<std::optional<QString>> SystemDao::tillName() const
{
    return readMeta(key(keyTillName));
}

QFuture<void> SystemDao::writeTillName(const QString& name) const
{
    return writeMeta(key(keyTillName), name);
}

QFuture<std::optional<QString>> SystemDao::activeStoreId() const
{
    return readMeta(key(keyActiveStoreId));
}

QFuture<std::optional<StoreRegistryRow>> SystemDao::activeStore() const
{
    // Both reads share one job, so no other job can change the active id before its row is
    // fetched.
    return _database.run([table = _database.storeRegistry()](Connection& c) -> std::optional<StoreRegistryRow> {
        const auto id = readMetaIn(c, key(keyActiveStoreId));
        if (!id)
            return std::nullopt;
        return storeByIdIn(c, table, *id);
    });
}

QFuture<void> SystemDao::setActiveStore(const QString& id) const
{
    // The clock is read during the call, so the stamp does not depend on how long the job waits
    // for the worker.
    const QString openedAt = localTimeText(_clock->now());
    return _database.run([entries = _database.systemEntries(), registry = _database.storeRegistry(), id,
                          openedAt](Connection& c) { setActiveStoreIn(c, entries, registry, id, openedAt); });
}

// ---------------------------------------------------------------------------
// Store registry
// ---------------------------------------------------------------------------

QFuture<std::optional<StoreRegistryRow>> SystemDao::storeById(const QString& id) const
{
    return _database.run([table = _database.storeRegistry(), id](Connection& c) { return storeByIdIn(c, table, id); });
}

QFuture<StoreRegistryRow> SystemDao::createDraftStore() const
{
    const QString id = QStringLiteral("local-") + newId();
    const QString openedAt = localTimeText(_clock->now());
    return _database.run([entries = _database.systemEntries(), registry = _database.storeRegistry(), id,
                          openedAt](Connection& c) {
        // The row has to exist before the store is made active, because markOpenedIn() only
        // updates: in the other order last_opened_at would not be set. Reading the row last puts
        // that time into the result.
        upsertStoreIn(c, registry, id);
        setActiveStoreIn(c, entries, registry, id, openedAt);
        const auto row = storeByIdIn(c, registry, id);
        if (!row)
            throw DatabaseException(QStringLiteral("The new draft store %1 cannot be read back").arg(id));
        return *row;
    });
}

QFuture<void> SystemDao::upsertStore(const QString& id) const
{
    return _database.run([table = _database.storeRegistry(), id](Connection& c) { upsertStoreIn(c, table, id); });
}

QFuture<void> SystemDao::bindStore(const QString& id, const QString& serverId, const QString& name,
                                   const QString& businessMode, const QString& currency) const
{
    // The id only selects the row and is not part of the record; last_opened_at is left out too
    // and stays.
    const auto record = StoreRegistryCompanion()
                            .withServerId(serverId)
                            .withName(name)
                            .withBusinessMode(businessMode)
                            .withCurrency(currency)
                            .withStatus(QStringLiteral("active"))
                            .withRole(QStringLiteral("owner"))
                            .withEnrolled(true);
    return _database.run([table = _database.storeRegistry(), id, record](Connection& c) {
        c.update(table, record, QStringLiteral("id = ?"), {id});
    });
}

QFuture<void> SystemDao::applyRestoredStore(const QString& id, const QString& name, const QString& businessMode,
                                            const QString& currency, const std::optional<QString>& serverId) const
{
    // Without a server id the field is left out rather than set to null, so a store already bound
    // keeps its binding. Status, role and enrolled stay as well.
    auto record = StoreRegistryCompanion().withName(name).withBusinessMode(businessMode).withCurrency(currency);
    if (serverId)
        record = record.withServerId(*serverId);
    return _database.run([table = _database.storeRegistry(), id, record](Connection& c) {
        c.update(table, record, QStringLiteral("id = ?"), {id});
    });
}

QFuture<void> SystemDao::markOpened(const QString& id) const
{
    const QString openedAt = localTimeText(_clock->now());
    return _database.run(
        [table = _database.storeRegistry(), id, openedAt](Connection& c) { markOpenedIn(c, table, id, openedAt); });
}

QFuture<QSet<QString>> SystemDao::storeServerIds() const
{
    return _database.run([](Connection& c) {
        QSet<QString> ids;
        // Stores with a null server id, as upsertStoreIn() writes it, add nothing, and equal ids
        // collapse into one.
        for (const auto& row : c.select(QStringLiteral("SELECT server_id FROM store_registry"))) {
            if (const auto serverId = row.optionalText(u"server_id"))
                ids.insert(*serverId);
        }
        return ids;
    });
}

std::unique_ptr<LiveQuery<std::vector<StoreRegistryRow>>> SystemDao::watchStores() const
{
    // The mapper holds its own table description, since it runs again after this call has
    // returned. Drafts with an empty name sort before named stores.
    return _database.watch<std::vector<StoreRegistryRow>>(
        QStringLiteral("SELECT * FROM store_registry ORDER BY name ASC"), {},
        [table = _database.storeRegistry()](const SqlRows& rows) {
            std::vector<StoreRegistryRow> out;
            out.reserve(rows.size());
            for (const auto& row : rows)
                out.push_back(table.map(row));
            return out;
        });
}

QFuture<void> SystemDao::clearStores() const
{
    // The activeStoreId entry stays, so activeStoreId() still gives the old id while activeStore()
    // finds no row.
    return _database.run([](Connection& c) { c.execute(QStringLiteral("DELETE FROM store_registry")); });
}

} // namespace varnoq
