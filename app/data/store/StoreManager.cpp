/*
 * Implements the store operations as coroutines that end in prepare, which turns an opened
 * database into a StoreSession, except for binding, which touches just the registry and the token
 * store. Opening and resetting a store first make sure of the till reference and mark the store
 * active, then open its file. A device reset works through tokens, files and registry in that
 * order before it builds a new draft. The public methods only pass the manager's parts on and
 * return the coroutine's future.
 */
#include "data/store/StoreManager.h"
#include "core/ClockOrSystem.h"

#include "data/db/PosDao.h"
#include "data/db/StoreRecovery.h"
#include "data/db/engine/Connection.h"
#include "data/store/AsyncTask.h"
#include "data/store/StoreBindingException.h"

#include <utility>
#include <vector>

namespace varnoq {

namespace {

// Gives an opened store its identity and, for a store that was used before,
// ends a till session that has lapsed. The first statement opens the file,
// so an unreadable store fails here.
AsyncTask<StoreSession> prepare(QString id, QString tillRef, PosDatabase database,
                                std::shared_ptr<const Clock> clock, bool endLapsedSession)
{
    // The failure is carried out of the handler because co_await is not allowed inside a catch
    // block, and closing the database has to be awaited.
    std::exception_ptr failure;
    try {
        const PosDao dao(database, clock, tillRef);
        // Identity comes before the lapse check, so the check runs on a store that already has its
        // local identity.
        const QFuture<void> identity = dao.ensureLocalIdentity();
        co_await identity;
        if (endLapsedSession) {
            const QFuture<void> lapsed = dao.sessionLapsed();
            co_await lapsed;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The session is never handed out: release the file before the
        // caller moves it or starts over.
        try {
            // An error while closing is dropped on purpose: the caller needs the failure that made
            // the store unusable, not a later one.
            const QFuture<void> closed = database.close();
            co_await closed;
        } catch (...) {
        }
        std::rethrow_exception(failure);
    }
    const StoreSession session(id, tillRef, database);
    co_return session;
}

AsyncTask<StoreSession> openStore(SystemDao systemDao, StoreFiles files, std::shared_ptr<const Clock> clock,
                                  QString id)
{
    const QFuture<QString> ensured = systemDao.ensureTillRef();
    const QString tillRef = co_await ensured;
    // The store becomes active before its file is opened and this is not undone on failure, so
    // after an unreadable file the registry still points at that store.
    const QFuture<void> activated = systemDao.setActiveStore(id);
    co_await activated;
    const QFuture<StoreSession> prepared = prepare(id, tillRef, files.open(id), clock, true).future();
    const StoreSession session = co_await prepared;
    co_return session;
}

AsyncTask<StoreSession> openActiveStore(SystemDao systemDao, StoreFiles files, std::shared_ptr<const Clock> clock)
{
    const QFuture<std::optional<StoreRegistryRow>> active = systemDao.activeStore();
    std::optional<StoreRegistryRow> row = co_await active;
    // Happens on a device without an active registry row. The draft's row then takes the same path
    // as an existing store, so openStore marks it active and prepares it like any other.
    if (!row) {
        const QFuture<StoreRegistryRow> draft = systemDao.createDraftStore();
        row = co_await draft;
    }
    const QFuture<StoreSession> opened = openStore(systemDao, files, clock, row->id).future();
    const StoreSession session = co_await opened;
    co_return session;
}

AsyncTask<StoreSession> resetStoreFile(SystemDao systemDao, StoreFiles files, std::shared_ptr<const Clock> clock,
                                       QString id)
{
    const QFuture<QString> ensured = systemDao.ensureTillRef();
    const QString tillRef = co_await ensured;
    const QFuture<void> activated = systemDao.setActiveStore(id);
    co_await activated;
    // Runs after the registry steps, so a failure of those leaves the file where it was. An
    // exception thrown here fails the returned future like one from an awaited step.
    const PosDatabase database = StoreRecovery(files, clock).moveAsideAndOpen(id);
    const QFuture<StoreSession> prepared = prepare(id, tillRef, database, clock, true).future();
    const StoreSession session = co_await prepared;
    co_return session;
}

// The two registry columns that decide under which id a store's till token is filed.
struct RegistryKey
{
    QString id;
    std::optional<QString> serverId;
};

// The steps run strictly one after another without rollback: the first failure ends the reset and
// what was erased before it stays erased. Tokens go first because the registry rows are the source
// of their keys; clearing the registry earlier would lose the ids needed to delete them.
AsyncTask<StoreSession> resetDevice(SystemDao systemDao, std::shared_ptr<TokenStore> tokens, StoreFiles files,
                                    std::shared_ptr<const Clock> clock)
{
    // 1. The till token of every registered store.
    const QFuture<std::vector<RegistryKey>> listed = systemDao.database().run([](Connection& c) {
        std::vector<RegistryKey> out;
        for (const SqlRow& row : c.select(QStringLiteral("SELECT id, server_id FROM store_registry")))
            out.push_back({row.text(u"id"), row.optionalText(u"server_id")});
        return out;
    });
    const std::vector<RegistryKey> rows = co_await listed;
    for (const RegistryKey& row : rows) {
        // A bound store's token is filed under its cloud id, so that id wins over the local one.
        // For example, a row with id "a1" and server_id "st_9" deletes the token of "st_9"; with
        // server_id NULL it deletes that of "a1".
        const QFuture<void> deleted = tokens->deleteStoreToken(row.serverId.value_or(row.id));
        co_await deleted;
    }

    // 2. Every store file with its companions.
    for (const QString& id : files.ids())
        files.remove(id);

    // 3. Registry, till identity and the owner's sign-in.
    const QFuture<void> cleared = systemDao.clearStores();
    co_await cleared;
    const QFuture<void> tillRefGone = systemDao.deleteMeta(QString::fromLatin1(SystemDao::keyTillRef));
    co_await tillRefGone;
    const QFuture<void> tillNameGone = systemDao.deleteMeta(QString::fromLatin1(SystemDao::keyTillName));
    co_await tillNameGone;
    const QFuture<void> ownerGone = tokens->deleteOwnerToken();
    co_await ownerGone;
    const QFuture<void> finished = tokens->finishReset();
    co_await finished;

    // 4.-6. A new till reference and a new draft store.
    const QFuture<QString> ensured = systemDao.ensureTillRef();
    const QString tillRef = co_await ensured;
    const QFuture<StoreRegistryRow> created = systemDao.createDraftStore();
    const StoreRegistryRow draft = co_await created;
    // The draft was created a moment ago, so there is no earlier till session that could have
    // lapsed, hence false.
    const QFuture<StoreSession> prepared = prepare(draft.id, tillRef, files.open(draft.id), clock, false).future();
    const StoreSession session = co_await prepared;
    co_return session;
}

AsyncTask<void> bindActive(SystemDao systemDao, std::shared_ptr<TokenStore> tokens, QString businessMode,
                           QString currency, QString storeName, QString cloudStoreId, QString tillToken)
{
    const QFuture<std::optional<StoreRegistryRow>> active = systemDao.activeStore();
    const std::optional<StoreRegistryRow> row = co_await active;
    // Thrown inside the coroutine, this reaches the caller as a failed future and not as an
    // exception from the call itself. It comes before both writes, so neither registry nor token
    // store is touched.
    if (!row)
        throw StoreBindingException();
    const QFuture<void> bound = systemDao.bindStore(row->id, cloudStoreId, storeName, businessMode, currency);
    co_await bound;
    // Written under the cloud id just recorded in the registry row, which is the id resetDevice
    // later uses to delete it. If this write fails, the future fails while the row stays bound.
    const QFuture<void> stored = tokens->writeStoreToken(cloudStoreId, tillToken);
    co_await stored;
}

} // namespace

StoreManager::StoreManager(SystemDao systemDao, std::shared_ptr<TokenStore> tokens, StoreFiles storeFiles,
                           std::shared_ptr<const Clock> clock)
    : _systemDao(std::move(systemDao)),
      _tokens(std::move(tokens)),
      _storeFiles(std::move(storeFiles)),
      _clock(clockOrSystem(std::move(clock)))
{
}

QFuture<StoreSession> StoreManager::openActive() const
{
    // The members are copied into the coroutine's frame, here and in the methods below, so a
    // running operation does not depend on this manager staying alive.
    return openActiveStore(_systemDao, _storeFiles, _clock).future();
}

QFuture<StoreSession> StoreManager::open(const QString& storeId) const
{
    return openStore(_systemDao, _storeFiles, _clock, storeId).future();
}

QFuture<StoreSession> StoreManager::resetStore(const QString& storeId) const
{
    return resetStoreFile(_systemDao, _storeFiles, _clock, storeId).future();
}

QFuture<StoreSession> StoreManager::resetTerminal() const
{
    return resetDevice(_systemDao, _tokens, _storeFiles, _clock).future();
}

QFuture<void> StoreManager::bindActiveStore(const QString& businessMode, const QString& currency,
                                            const QString& storeName, const QString& cloudStoreId,
                                            const QString& tillToken) const
{
    return bindActive(_systemDao, _tokens, businessMode, currency, storeName, cloudStoreId, tillToken).future();
}

QFuture<void> StoreManager::updateTillName(const QString& name) const
{
    return _systemDao.writeTillName(name);
}

} // namespace varnoq
