/*
 * Drives one updater through check, download and install, turning each step into a published
 * UpdateState. Both operations take the same path: a guard in the public method, then a coroutine
 * that sets the busy flag, publishes the phase, awaits the updater and publishes the outcome
 * before clearing the flag. The coroutines hold the controller by QPointer and the updater by
 * shared pointer, so the controller may be destroyed during a wait while the updater stays alive.
 */
#include "data/update/UpdateController.h"

#include "data/store/AsyncTask.h"
#include "data/update/AppUpdateException.h"

#include <QPointer>

#include <cmath>

namespace varnoq {

namespace {

// Rethrows the stored failure, since an exception pointer can be inspected only by catching what
// it holds. The failure must not be null.
QString codeOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const AppUpdateException& error) {
        return error.code();
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

} // namespace

UpdateController::UpdateController(std::shared_ptr<AppUpdater> updater, QObject* parent)
    : QObject(parent), _updater(std::move(updater))
{
    // A null updater gives an unsupported state with an empty version.
    _state.supported = _updater && _updater->supported();
    _state.currentVersion = _updater ? _updater->currentVersion() : QString();
}

UpdateController::~UpdateController()
{
    _disposed = true;
}

void UpdateController::dispose()
{
    _disposed = true;
}

void UpdateController::publish(UpdateState state)
{
    // After disposal the stored state is frozen too, not just the signal, so state() keeps
    // returning the last published value.
    if (_disposed)
        return;
    _state = std::move(state);
    emit stateChanged(_state);
}

void UpdateController::setBusy(bool busy)
{
    if (_busy == busy)
        return;
    _busy = busy;
    // The flag itself still changes after disposal; only the signal is held back.
    if (!_disposed)
        emit busyChanged(busy);
}

QFuture<void> UpdateController::checkAndDownload(bool silent)
{
    // A build that cannot install an update downloads none either.
    if (_busy || _state.phase == UpdatePhase::ready || _state.phase == UpdatePhase::installing || !_updater ||
        !_updater->supported())
        return QtFuture::makeReadyFuture();

    auto run = [](QPointer<UpdateController> self, std::shared_ptr<AppUpdater> updater,
                  bool silent) -> AsyncTask<void> {
        self->setBusy(true);
        // Taken before the checking phase is published, so a silent check that fails can return to
        // it, for example to upToDate instead of staying at checking.
        const UpdateState earlier = self->_state;
        self->publish(self->_state.copyWith({.phase = UpdatePhase::checking, .progress = 0.0, .clearError = true}));
        bool downloading = false;
        std::exception_ptr failure;
        try {
            const QFuture<std::optional<AppUpdate>> checked = updater->check();
            const std::optional<AppUpdate> update = co_await checked;
            if (!self)
                co_return;
            if (!update) {
                self->publish(self->_state.copyWith(
                    {.phase = UpdatePhase::upToDate, .clearUpdate = true, .clearError = true}));
            } else {
                // Set before the download starts, so a download failure is reported as failed even
                // in a silent run.
                downloading = true;
                self->publish(self->_state.copyWith(
                    {.phase = UpdatePhase::downloading, .update = update, .progress = 0.0, .clearError = true}));
                auto lastPercent = std::make_shared<int>(-1);
                const AppUpdater::Progress onProgress = [self, lastPercent](std::optional<double> fraction) {
                    if (!fraction || !self)
                        return;
                    const double clamped = std::clamp(*fraction, 0.0, 1.0);
                    const int percent = int(std::floor(clamped * 100.0));
                    // Publishes when the whole percent changes: 0.421 and 0.428 both floor to 42,
                    // so the second is dropped. The start value of -1 lets a first report of 0
                    // percent through.
                    if (percent == *lastPercent)
                        return;
                    *lastPercent = percent;
                    self->publish(self->_state.copyWith({.progress = *fraction}));
                };
                const QFuture<void> downloaded = updater->download(*update, onProgress);
                co_await downloaded;
                if (!self)
                    co_return;
                self->publish(self->_state.copyWith({.phase = UpdatePhase::ready, .progress = 1.0, .clearError = true}));
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // A throw from either wait skips the checks inside the try block, so the controller may be
        // gone here.
        if (!self)
            co_return;
        if (failure) {
            const QString code = codeOf(failure);
            if (!silent || downloading)
                self->publish(self->_state.copyWith({.phase = UpdatePhase::failed, .error = code}));
            else
                self->publish(earlier.copyWith({.error = code}));
        }
        self->setBusy(false);
    };
    return run(QPointer<UpdateController>(this), _updater, silent).future();
}

QFuture<void> UpdateController::install()
{
    // A failed install leaves the phase at failed, so another attempt needs checkAndDownload to
    // reach ready again.
    if (_busy || _state.phase != UpdatePhase::ready || !_state.update || !_updater)
        return QtFuture::makeReadyFuture();

    auto run = [](QPointer<UpdateController> self, std::shared_ptr<AppUpdater> updater) -> AsyncTask<void> {
        self->setBusy(true);
        self->publish(self->_state.copyWith({.phase = UpdatePhase::installing, .clearError = true}));
        std::exception_ptr failure;
        try {
            const QFuture<void> installed = updater->install();
            co_await installed;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure)
            self->publish(self->_state.copyWith({.phase = UpdatePhase::failed, .error = codeOf(failure)}));
        self->setBusy(false);
    };
    return run(QPointer<UpdateController>(this), _updater).future();
}

} // namespace varnoq
