#include "container/StoreSessionController.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "container/StoreBusyException.h"
#include "data/store/RestoreBackup.h"
#include "varnoq_l10n/AppLocalizationsId.h"

namespace varnoq {

StoreSessionController::StoreSessionController(Container& container, Publish publish, QObject* parent)
    : QObject(parent)
    , _container(container)
    , _publish(std::move(publish))
{
}

bool StoreSessionController::begin()
{
    if (_busy)
        return false;
    _busy = true;
    emit busyChanged();
    return true;
}

void StoreSessionController::end()
{
    _busy = false;
    emit busyChanged();
}

QFuture<void> StoreSessionController::quiesce()
{
    if (_beforeClose)
        return _beforeClose();
    return QtFuture::makeReadyFuture();
}

QFuture<void> StoreSessionController::resetTerminal()
{
    if (!begin())
        return QtFuture::makeExceptionalFuture<void>(
            std::make_exception_ptr(StoreBusyException(AppLocalizationsId().shellStoreBusy())));
    const StoreSession current = _container.read(storeSessionProvider);
    const std::shared_ptr<StoreManager> manager = _container.read(storeManagerProvider);
    return quiesce()
        .then(this, [current] { return current.database().close(); })
        .unwrap()
        .then(this, [manager] { return manager->resetTerminal(); })
        .unwrap()
        .then(this, [this, manager](QFuture<StoreSession> done) -> QFuture<void> {
            try {
                _publish(done.result());
                end();
                return QtFuture::makeReadyFuture();
            } catch (...) {
                const std::exception_ptr error = std::current_exception();
                // Never leave the application on the closed database.
                return manager->openActive().then(this, [this, error](QFuture<StoreSession> reopened) {
                    try {
                        _publish(reopened.result());
                    } catch (...) {
                    }
                    end();
                    std::rethrow_exception(error);
                });
            }
        })
        .unwrap();
}

QFuture<void> StoreSessionController::restoreBackup(const BackupPackage& package)
{
    if (!begin())
        return QtFuture::makeExceptionalFuture<void>(
            std::make_exception_ptr(StoreBusyException(AppLocalizationsId().shellStoreBusy())));
    const StoreSession current = _container.read(storeSessionProvider);
    const std::shared_ptr<StoreManager> manager = _container.read(storeManagerProvider);
    const std::shared_ptr<LocalBackup> backup = _container.read(localBackupProvider);
    return quiesce()
        .then(this, [manager, backup, current, package] { return varnoq::restoreBackup(*manager, *backup, current, package); })
        .unwrap()
        .then(this, [this](QFuture<RestoreOutcome> done) {
            try {
                const RestoreOutcome outcome = done.result();
                _publish(outcome.session);
                end();
                if (outcome.failure)
                    std::rethrow_exception(outcome.failure);
            } catch (...) {
                if (_busy)
                    end();
                throw;
            }
        });
}

} // namespace varnoq
