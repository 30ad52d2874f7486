/*
 * Runs a restore as one coroutine: note the registry row, close the database, install the package,
 * update the row, open the store. Each step that changes something leaves a trace in a local
 * variable, and the recovery part uses these to undo just what was reached. The outcome carries an
 * open session either way, unless the final reopening fails too.
 */
#include "data/store/RestoreBackup.h"

#include "data/db/engine/Connection.h"
#include "data/store/AsyncTask.h"

namespace varnoq {

namespace {

// Puts the registry row back as it was before the restore, the cloud store
// id included (applyRestoredStore can only set one, never clear it).
QFuture<int> putBackRegistryRow(const SystemDao& dao, const StoreRegistryRow& row)
{
    // An absent server id is bound as SQL NULL, which clears an id that the restore had set.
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
        const QFuture<std::optional<StoreRegistryRow>> row = dao.storeById(id);
        before = co_await row;
        // The connection has to be gone before install replaces the file beneath it.
        const QFuture<void> closed = current.database().close();
        co_await closed;
        previous = backup.install(id, package, manager.storeFiles());
        if (before) {
            // Set before the update is awaited, so an update that fails midway is put back as
            // well.
            registryChanged = true;
            const QFuture<void> applied =
                dao.applyRestoredStore(id, package.manifest.storeName, package.manifest.businessMode,
                                       package.manifest.currency, package.manifest.storeId);
            co_await applied;
        }
        const QFuture<StoreSession> opened = manager.open(id);
        const StoreSession restored = co_await opened;
        // The previous file stays under its kept name: it may hold sales
        // that the backup lacks.
        const RestoreOutcome outcome{restored, nullptr};
        co_return outcome;
    } catch (...) {
        // C++ forbids co_await inside a catch handler, so the exception is kept and the recovery
        // runs after the block.
        failure = std::current_exception();
    }

    // Whatever failed, the previous store comes back as it was.
    try {
        // Stays empty when the failure came before install returned; then there is nothing to
        // revert here. Errors in this and the following recovery steps are swallowed so that the
        // later steps still run and the first failure is the one reported.
        if (previous)
            previous->revert();
    } catch (...) {
    }
    if (registryChanged && before) {
        try {
            const QFuture<int> putBack = putBackRegistryRow(dao, *before);
            co_await putBack;
        } catch (...) {
        }
    }
    std::optional<StoreSession> reopened;
    try {
        const QFuture<StoreSession> opened = manager.open(id);
        reopened = co_await opened;
    } catch (...) {
    }
    if (!reopened)
        std::rethrow_exception(failure);
    const RestoreOutcome outcome{*reopened, failure};
    co_return outcome;
}

} // namespace

QFuture<RestoreOutcome> restoreBackup(const StoreManager& manager, const LocalBackup& backup,
                                      const StoreSession& current, const BackupPackage& package)
{
    return restore(manager, backup, current, package).future();
}

} // namespace varnoq
