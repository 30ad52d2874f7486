/*
 * Runs the backup and the restore as chains of futures that continue on the UI thread. Both start
 * in asOwner, which sets the busy flag and asks the gate; makeBackup then reads the profile and
 * the store id, creates the file and shares it, while pickBackup reads a package and keeps it in
 * _picked until answerRestore takes it. The busy flag must be cleared at each end of a chain, or
 * later calls are turned away. The continuations check that the controller still exists before
 * they touch a member.
 */
#include "BackupPanelController.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "container/StoreSessionController.h"
#include "core/Clock.h"
#include "data/backup/BackupFormatException.h"
#include "data/backup/BackupManifest.h"
#include "data/backup/BackupVersionException.h"
#include "data/backup/LocalBackup.h"
#include "data/backup/ShareCancelledException.h"
#include "features/auth/SheetHost.h"
#include "features/session/AccessGate.h"
#include "core/UiThread.h"
#include "features/shell/ShellStrings.h"

namespace varnoq {

namespace {

// The message of a failed pick or restore.
QString refusalOf(std::exception_ptr error, const QString& otherwise)
{
    const AppLocalizations& t = *appStrings();
    // Rethrowing lets the catch clauses sort the stored exception by its type; an error that is
    // neither of the two backup types gets the caller's text.
    try {
        std::rethrow_exception(error);
    } catch (const BackupVersionException&) {
        return t.backupOtherVersion();
    } catch (const BackupFormatException&) {
        return t.backupUnreadable();
    } catch (...) {
        return otherwise;
    }
}

} // namespace

BackupPanelController::BackupPanelController(Container& container, std::unique_ptr<AccessGate> gate, SheetHost& host,
    const Clock& clock, QObject* parent)
    : QObject(parent)
    , _container(container)
    , _gate(std::move(gate))
    , _host(host)
    , _clock(clock)
{
}

BackupPanelController::~BackupPanelController() = default;

void BackupPanelController::setBusy(bool busy)
{
    if (_busy == busy)
        return;
    _busy = busy;
    emit busyChanged();
}

void BackupPanelController::snack(const QString& message)
{
    // A message that arrives when the host is no longer mounted is dropped.
    if (_host.mounted())
        _host.showSnackBar(message, false);
}

void BackupPanelController::backup()
{
    asOwner(&BackupPanelController::makeBackup);
}

void BackupPanelController::asOwner(void (BackupPanelController::*step)())
{
    if (_busy)
        return;
    setBusy(true);
    // Taking the future rather than its value makes this continuation run for a failed gate as
    // well; the exception then comes out of result().
    _gate->requireOwner().then(uiThread(), [this, step, alive = QPointer<QObject>(this)](QFuture<bool> allowed) {
        if (!alive)
            return;
        // A gate that throws counts as a refusal: owner stays false, the step is skipped and the
        // busy flag is cleared without a message.
        bool owner = false;
        try {
            owner = allowed.result();
        } catch (...) {
        }
        // For the owner the flag stays set, and the step takes over the duty of clearing it.
        if (owner)
            (this->*step)();
        else
            setBusy(false);
    });
}

void BackupPanelController::makeBackup()
{
    const PosDao dao = _container.read(daoProvider);
    const QDateTime now = _clock.now().toLocalTime();
    // Shared because the continuations below fill it in one after another, after this call has
    // returned.
    auto manifest = std::make_shared<BackupManifest>();
    manifest->createdAt = now;
    // Holds a plain this, so it may be called only after the alive check has passed.
    auto fail = [this](const QString& message) {
        setBusy(false);
        snack(message);
    };
    dao.profileOnce().then(uiThread(), [this, dao, manifest, fail, alive = QPointer<QObject>(this)](
                                           QFuture<std::optional<StoreProfileRow>> profileRead) {
        if (!alive)
            return;
        try {
            // A store without a profile row is no failure: the three fields keep their defaults
            // and the backup goes on.
            if (const auto profile = profileRead.result()) {
                manifest->storeName = profile->name;
                manifest->businessMode = profile->businessMode;
                manifest->currency = profile->currency;
            }
        } catch (...) {
            // Nothing has been made yet: the backup fails as a whole.
            fail(appStrings()->backupCreateFailed());
            return;
        }
        dao.readMeta(QStringLiteral("storeId")).then(uiThread(), [this, manifest, fail, alive](QFuture<std::optional<QString>> idRead) {
            if (!alive)
                return;
            try {
                manifest->storeId = idRead.result();
            } catch (...) {
                fail(appStrings()->backupCreateFailed());
                return;
            }
            const auto backup = _container.read(localBackupProvider);
            QFuture<QByteArray> made;
            // An exception thrown before a future exists is packed into a failed future, so the
            // continuation below handles both kinds of failure in one place. The same is done for
            // share, pick and restoreBackup.
            try {
                made = backup->create(_container.read(activeDatabaseProvider), *manifest);
            } catch (...) {
                made = QtFuture::makeExceptionalFuture<QByteArray>(std::current_exception());
            }
            made.then(uiThread(), [this, backup, manifest, fail, alive](QFuture<QByteArray> bytes) {
                if (!alive)
                    return;
                QByteArray file;
                try {
                    file = bytes.result();
                } catch (...) {
                    fail(appStrings()->backupCreateFailed());
                    return;
                }
                QFuture<void> shared;
                try {
                    shared = backup->share(file, manifest->fileName());
                } catch (...) {
                    shared = QtFuture::makeExceptionalFuture(std::current_exception());
                }
                shared.then(uiThread(), [this, fail, alive](QFuture<void> done) {
                    if (!alive)
                        return;
                    try {
                        // A void future has no result to fetch; waiting on the finished future is
                        // what rethrows its stored exception.
                        done.waitForFinished();
                    } catch (const ShareCancelledException&) {
                        // The save dialog was closed: nothing was saved.
                        fail(appStrings()->backupNotSaved());
                        return;
                    } catch (...) {
                        fail(appStrings()->backupShareFailed());
                        return;
                    }
                    // Said only once the file is where the person chose.
                    setBusy(false);
                    snack(appStrings()->backupSaved());
                });
            });
        });
    });
}

void BackupPanelController::restore()
{
    asOwner(&BackupPanelController::pickBackup);
}

void BackupPanelController::pickBackup()
{
    QFuture<std::optional<BackupPackage>> picked;
    try {
        picked = _container.read(localBackupProvider)->pick();
    } catch (...) {
        picked = QtFuture::makeExceptionalFuture<std::optional<BackupPackage>>(std::current_exception());
    }
    picked.then(uiThread(), [this, alive = QPointer<QObject>(this)](QFuture<std::optional<BackupPackage>> read) {
        if (!alive)
            return;
        std::optional<BackupPackage> package;
        try {
            package = read.result();
        } catch (...) {
            setBusy(false);
            snack(refusalOf(std::current_exception(), appStrings()->backupUnreadable()));
            return;
        }
        // The rows are enabled again behind the question.
        setBusy(false);
        // An empty optional means that no package was picked, which ends here without a message.
        if (!package || !_host.mounted())
            return;
        _picked = std::move(package);
        emit restoreQuestion();
    });
}

void BackupPanelController::answerRestore(bool restore)
{
    // The package is taken out before the tests, so each answer uses it up: a refusal, or an
    // operation started in the meantime, discards it, and a second answer finds nothing.
    std::optional<BackupPackage> package = std::move(_picked);
    _picked.reset();
    if (!restore || !package || _busy || !_host.mounted())
        return;
    setBusy(true);
    auto* session = _container.controllerOf<StoreSessionController>(storeSessionProvider);
    QFuture<void> restored;
    try {
        restored = session->restoreBackup(*package);
    } catch (...) {
        restored = QtFuture::makeExceptionalFuture(std::current_exception());
    }
    restored.then(uiThread(), [this, alive = QPointer<QObject>(this)](QFuture<void> done) {
        if (!alive)
            return;
        // Filled inside the catch, where the exception is current, and shown after the busy flag
        // is cleared; it stays empty on success.
        std::optional<QString> message;
        try {
            done.waitForFinished();
        } catch (...) {
            message = refusalOf(std::current_exception(), appStrings()->backupRestoreFailed());
        }
        setBusy(false);
        if (message)
            snack(*message);
    });
}

} // namespace varnoq
