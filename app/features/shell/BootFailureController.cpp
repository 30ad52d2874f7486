/*
 * Runs the two ways out of a failed start: sharing a copy of the store's file and resetting the
 * store. Both follow one path: set busy, clear the message, start the action's future, then settle
 * the result on the UI thread. They share the busy flag, so one cannot start while the other runs.
 * bootFailureActions() builds the default work from the container's services, and setActions() can
 * replace it.
 */
#include "BootFailureController.h"

#include "core/UiThread.h"

#include <QPointer>
#include "ShellStrings.h"
#include "container/Container.h"
#include "container/Providers.h"
#include "data/backup/ShareCancelledException.h"
#include "data/backup/StoreExport.h"

#include <QCoreApplication>
#include <QDateTime>

namespace varnoq {

// The default actions are read from the container here, and the container is kept by reference, so
// it must outlive this object.
BootFailureController::BootFailureController(Container& container, BootFailure failure,
                                             std::function<void(const StoreSession&)> onStartedOver, QObject* parent)
    : QObject(parent)
    , _container(container)
    , _failure(std::move(failure))
    , _onStartedOver(std::move(onStartedOver))
    , _actions(bootFailureActions(container))
{
}

void BootFailureController::exportFile()
{
    if (!_failure.storeId || _busy || !_actions.exportAndShare)
        return;
    _busy = true;
    _message.clear();
    emit changed();
    QFuture<void> done;
    // An action may throw before it returns a future. Turning that into a failed future leaves one
    // continuation to clear busy and choose the message.
    try {
        done = _actions.exportAndShare(*_failure.storeId);
    } catch (...) {
        done = QtFuture::makeExceptionalFuture<void>(std::current_exception());
    }
    done.then(uiThread(), [this, alive = QPointer<QObject>(this)](QFuture<void> outcome) {
        if (!alive)
            return;
        // The future has already finished, so waitForFinished() does not block; it only rethrows a
        // stored error. Cancelling is caught ahead of the general handler, so it reads as not
        // saved instead of failed.
        try {
            outcome.waitForFinished();
            _message = appStrings()->bootFailureExported();
        } catch (const ShareCancelledException&) {
            _message = appStrings()->bootFailureExportNotSaved();
        } catch (const std::exception&) {
            _message = appStrings()->bootFailureExportFailed();
        }
        _busy = false;
        emit changed();
    });
}

void BootFailureController::startOver()
{
    if (!_failure.storeId || _busy || !_actions.resetStore)
        return;
    _busy = true;
    _message.clear();
    emit changed();
    QFuture<StoreSession> done;
    try {
        done = _actions.resetStore(*_failure.storeId);
    } catch (...) {
        done = QtFuture::makeExceptionalFuture<StoreSession>(std::current_exception());
    }
    done.then(uiThread(), [this, alive = QPointer<QObject>(this)](QFuture<StoreSession> outcome) {
        if (!alive)
            return;
        std::optional<StoreSession> session;
        try {
            session = outcome.result();
        } catch (const std::exception&) {
            _message = appStrings()->bootFailureStartOverFailed();
        }
        // Busy is cleared and announced before the callback, which comes last because it leads to
        // this object being replaced.
        _busy = false;
        emit changed();
        if (session && _onStartedOver)
            _onStartedOver(*session);
    });
}

BootFailureController::Actions bootFailureActions(Container& container)
{
    BootFailureController::Actions actions;
    const SystemDao system = container.read(systemDaoProvider);
    const std::shared_ptr<LocalBackup> backup = container.read(localBackupProvider);
    actions.exportAndShare = [system, backup](const QString& storeId) {
        // The steps run in the application object's thread and do not depend on the controller, so
        // a share already started can finish after the screen is gone.
        QObject* ui = QCoreApplication::instance();
        return system.storeById(storeId)
            .then(ui, [storeId, backup, ui](const std::optional<StoreRegistryRow>& entry) {
                // A store missing from the registry can still be exported: the manifest then has
                // an empty name, retail mode, IDR and no store id. The id written here is the
                // server's, not the local one that selects the file.
                BackupManifest manifest;
                manifest.createdAt = QDateTime::currentDateTime();
                manifest.storeName = entry ? entry->name : QString();
                manifest.businessMode = entry ? entry->businessMode : QStringLiteral("retail");
                manifest.currency = entry ? entry->currency : QStringLiteral("IDR");
                manifest.schemaVersion = 26;
                manifest.storeId = entry ? entry->serverId : std::nullopt;
                // Each unwrap() flattens a future inside a future, so the caller's future ends
                // only when sharing has ended and carries an error from any step.
                return StoreExport(StoreFiles::inApplicationSupport())
                    .create(storeId, manifest)
                    .then(ui, [backup, manifest](const QByteArray& bytes) {
                        return backup->share(bytes, manifest.fileName());
                    })
                    .unwrap();
            })
            .unwrap();
    };
    std::shared_ptr<StoreManager> manager = container.read(storeManagerProvider);
    actions.resetStore = [manager](const QString& storeId) { return manager->resetStore(storeId); };
    return actions;
}

} // namespace varnoq
