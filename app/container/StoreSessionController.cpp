/*
 * Replaces the open store session while the application runs, by resetting the terminal or
 * restoring a backup, one swap at a time. Both take the busy flag, wait for the _beforeClose hook,
 * run their steps as UI-thread continuations, publish the resulting session and release the flag.
 */
#include "container/StoreSessionController.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "container/StoreBusyException.h"
#include "core/UiThread.h"
#include "data/store/RestoreBackup.h"
#include "varnoq_l10n/AppLocalizationsId.h"

#include <QPointer>

namespace varnoq {

StoreSessionController::StoreSessionController(Container& container, Publish publish, QObject* parent)
    : QObject(parent)
    , _container(container)
    , _publish(std::move(publish))
{
}

// A true result hands the flag to the caller, who must pair it with end(); false changes and emits
// nothing.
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
    // Without a hook a finished future is returned, so callers chain the same way in both cases.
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
    // Turns null if the controller is destroyed meanwhile; later steps then skip publishing but
    // still finish the store work.
    QPointer<StoreSessionController> self(this);
    return quiesce()
        .then(uiThread(), [current] { return current.database().close(); })
        .unwrap()
        .then(uiThread(), [manager] { return manager->resetTerminal(); })
        .unwrap()
        .then(uiThread(), [self, manager](QFuture<StoreSession> done) -> QFuture<void> {
            // Taking the future itself lets this step run after a failure too: result() rethrows
            // an error from the hook, the close or the reset.
            try {
                const StoreSession opened = done.result();
                if (self) {
                    // Published before end(), so busyChanged listeners already find the new
                    // session.
                    self->_publish(opened);
                    self->end();
                }
                return QtFuture::makeReadyFuture();
            } catch (...) {
                // Saved now because the reopen finishes after this handler has exited.
                const std::exception_ptr error = std::current_exception();
                // Never leave the application on the closed database.
                return manager->openActive().then(uiThread(), [self, error](QFuture<StoreSession> reopened) {
                    try {
                        const StoreSession opened = reopened.result();
                        if (self)
                            self->_publish(opened);
                    } catch (...) {
                    }
                    if (self)
                        self->end();
                    // The first error is reported even if reopening worked: after a failed reset,
                    // the reopened session is published and the caller's future still fails.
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
    QPointer<StoreSessionController> self(this);
    return quiesce()
        .then(uiThread(), [manager, backup, current, package] { return varnoq::restoreBackup(*manager, *backup, current, package); })
        .unwrap()
        .then(uiThread(), [self](QFuture<RestoreOutcome> done) {
            try {
                const RestoreOutcome outcome = done.result();
                if (self) {
                    // An outcome can carry both a session and a failure, so the session is
                    // published before the failure is thrown.
                    self->_publish(outcome.session);
                    self->end();
                }
                if (outcome.failure)
                    std::rethrow_exception(outcome.failure);
            } catch (...) {
                // A failure thrown just above arrives here after end() has run; the check avoids a
                // second busyChanged.
                if (self && self->_busy)
                    self->end();
                throw;
            }
        });
}

} // namespace varnoq
