#include "data/store/StoreManager.h"

#include "data/db/PosDao.h"
#include "data/db/StoreRecovery.h"
#include "data/db/engine/Connection.h"
#include "data/store/AsyncTask.h"
#include "data/store/StoreBindingException.h"

#include <utility>
#include <vector>

namespace varnoq {

namespace {

std::shared_ptr<const Clock> clockOrSystem(std::shared_ptr<const Clock> clock)
{
    if (clock)
        return clock;
    return std::shared_ptr<const Clock>(&Clock::system(), [](const Clock*) {});
}

// Gives an opened store its identity and, for a store that was used before,
// ends a till session that has lapsed. The first statement opens the file,
// so an unreadable store fails here.
AsyncTask<StoreSession> prepare(QString id, QString tillRef, PosDatabase database,
                                std::shared_ptr<const Clock> clock, bool endLapsedSession)
{
    std::exception_ptr failure;
    try {
        const PosDao dao(database, clock, tillRef);
        co_await dao.ensureLocalIdentity();
        if (endLapsedSession)
            co_await dao.sessionLapsed();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The session is never handed out: release the file before the
        // caller moves it or starts over.
        try {
            co_await database.close();
        } catch (...) {
        }
        std::rethrow_exception(failure);
    }
    co_return StoreSession(std::move(id), std::move(tillRef), std::move(database));
}

AsyncTask<StoreSession> openStore(SystemDao systemDao, StoreFiles files, std::shared_ptr<const Clock> clock,
                                  QString id)
{
    const QString tillRef = co_await systemDao.ensureTillRef();
    co_await systemDao.setActiveStore(id);
    PosDatabase database = files.open(id);
    co_return co_await prepare(id, tillRef, std::move(database), clock, true).future();
}

AsyncTask<StoreSession> openActiveStore(SystemDao systemDao, StoreFiles files, std::shared_ptr<const Clock> clock)
{
    std::optional<StoreRegistryRow> row = co_await systemDao.activeStore();
    if (!row)
        row = co_await systemDao.createDraftStore();
    co_return co_await openStore(systemDao, files, clock, row->id).future();
}

AsyncTask<StoreSession> resetStoreFile(SystemDao systemDao, StoreFiles files, std::shared_ptr<const Clock> clock,
                                       QString id)
{
    const QString tillRef = co_await systemDao.ensureTillRef();
    co_await systemDao.setActiveStore(id);
    PosDatabase database = StoreRecovery(files, clock).moveAsideAndOpen(id);
    co_return co_await prepare(id, tillRef, std::move(database), clock, true).future();
}

struct RegistryKey
{
    QString id;
    std::optional<QString> serverId;
};

AsyncTask<StoreSession> resetDevice(SystemDao systemDao, std::shared_ptr<TokenStore> tokens, StoreFiles files,
                                    std::shared_ptr<const Clock> clock)
{
    // 1. The till token of every registered store.
    const std::vector<RegistryKey> rows = co_await systemDao.database().run([](Connection& c) {
        std::vector<RegistryKey> out;
        for (const SqlRow& row : c.select(QStringLiteral("SELECT id, server_id FROM store_registry")))
            out.push_back({row.text(u"id"), row.optionalText(u"server_id")});
        return out;
    });
    for (const RegistryKey& row : rows)
        co_await tokens->deleteStoreToken(row.serverId.value_or(row.id));

    // 2. Every store file with its companions.
    for (const QString& id : files.ids())
        files.remove(id);

    // 3. Registry, till identity and the owner's sign-in.
    co_await systemDao.clearStores();
    co_await systemDao.deleteMeta(QString::fromLatin1(SystemDao::keyTillRef));
    co_await systemDao.deleteMeta(QString::fromLatin1(SystemDao::keyTillName));
    co_await tokens->deleteOwnerToken();
    co_await tokens->finishReset();

    // 4.-6. A new till reference and a new draft store.
    const QString tillRef = co_await systemDao.ensureTillRef();
    const StoreRegistryRow draft = co_await systemDao.createDraftStore();
    PosDatabase database = files.open(draft.id);
    co_return co_await prepare(draft.id, tillRef, std::move(database), clock, false).future();
}

AsyncTask<void> bindActive(SystemDao systemDao, std::shared_ptr<TokenStore> tokens, QString businessMode,
                           QString currency, QString storeName, QString cloudStoreId, QString tillToken)
{
    const std::optional<StoreRegistryRow> row = co_await systemDao.activeStore();
    if (!row)
        throw StoreBindingException();
    co_await systemDao.bindStore(row->id, cloudStoreId, storeName, businessMode, currency);
    co_await tokens->writeStoreToken(cloudStoreId, tillToken);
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
