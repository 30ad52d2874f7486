#include "data/store/RestoreBackup.h"

#include "data/db/engine/Connection.h"
#include "data/store/AsyncTask.h"

namespace varnoq {

namespace {

// Puts the registry row back as it was before the restore, the cloud store
// id included (applyRestoredStore can only set one, never clear it).
QFuture<int> putBackRegistryRow(const SystemDao& dao, const StoreRegistryRow& row)
{
    return dao.database().run([row](Connection& c) {
        return c.execute(QStringLiteral("UPDATE store_registry SET name = ?, business_mode = ?, currency = ?, "
                                        "server_id = ? WHERE id = ?"),
                         {row.name, row.businessMode, row.currency,
                          row.serverId ? SqlValue(*row.serverId) : SqlValue(), row.id});
    });
}

AsyncTask<RestoreOutcome> restore(StoreManager manager, LocalBackup backup, StoreSession current,
                                  BackupPackage package)
{
    const QString id = current.id();
    const SystemDao dao = manager.systemDao();
    std::optional<StoreRegistryRow> before;
    std::optional<PreviousStoreFile> previous;
    bool registryChanged = false;
    std::exception_ptr failure;
    try {
        before = co_await dao.storeById(id);
        co_await current.database().close();
        previous = backup.install(id, package, manager.storeFiles());
        if (before) {
            registryChanged = true;
            co_await dao.applyRestoredStore(id, package.manifest.storeName, package.manifest.businessMode,
                                            package.manifest.currency, package.manifest.storeId);
        }
        const StoreSession restored = co_await manager.open(id);
        // The previous file stays under its kept name: it may hold sales
        // that the backup lacks.
        co_return RestoreOutcome{restored, nullptr};
    } catch (...) {
        failure = std::current_exception();
    }

    // Whatever failed, the previous store comes back as it was.
    try {
        if (previous)
            previous->revert();
    } catch (...) {
    }
    if (registryChanged && before) {
        try {
            co_await putBackRegistryRow(dao, *before);
        } catch (...) {
        }
    }
    std::optional<StoreSession> reopened;
    try {
        reopened = co_await manager.open(id);
    } catch (...) {
    }
    if (!reopened)
        std::rethrow_exception(failure);
    co_return RestoreOutcome{*reopened, failure};
}

} // namespace

QFuture<RestoreOutcome> restoreBackup(const StoreManager& manager, const LocalBackup& backup,
                                      const StoreSession& current, const BackupPackage& package)
{
    return restore(manager, backup, current, package).future();
}

} // namespace varnoq
