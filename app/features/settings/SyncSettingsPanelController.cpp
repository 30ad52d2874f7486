/*
 * Turns the sync display's state into the panel's tone, button and label, and starts a run on
 * demand. The getters compute from _display at each read, and its changed signal is passed on so
 * that bindings read them again. The static functions hold the rules per state. sync() adds the
 * panel's own _busy flag, which is cleared however the run ends.
 */
#include "SyncSettingsPanelController.h"

#include "features/auth/SheetHost.h"
#include "features/shell/ShellStrings.h"
#include "features/shell/SyncStatusDisplay.h"
#include "core/UiThread.h"

#include <QPointer>

namespace varnoq {

SyncSettingsPanelController::SyncSettingsPanelController(SyncStatusDisplay* display, SyncNow syncNow, SheetHost& host,
    QObject* parent)
    : QObject(parent)
    , _display(display)
    , _syncNow(std::move(syncNow))
    , _host(host)
{
    // As a child the display lives as long as the panel, which keeps the raw pointer valid.
    _display->setParent(this);
    connect(_display, &SyncStatusDisplay::changed, this, &SyncSettingsPanelController::changed);
}

QObject* SyncSettingsPanelController::displayObject() const
{
    return _display;
}

QString SyncSettingsPanelController::tone() const
{
    return toneOf(_display->state());
}

QString SyncSettingsPanelController::toneOf(SyncPresentation state)
{
    switch (state) {
    case SyncPresentation::retrying:
        return QStringLiteral("tertiary");
    case SyncPresentation::needsAttention:
        return QStringLiteral("error");
    default:
        return QStringLiteral("normal");
    }
}

bool SyncSettingsPanelController::buttonShown() const
{
    return buttonShownFor(_display->state(), _display->snapshot().pending);
}

bool SyncSettingsPanelController::buttonShownFor(SyncPresentation state, qint64 pending)
{
    switch (state) {
    case SyncPresentation::healthy:
        return false;
    // In these two states the button depends on waiting changes: 0 pending hides it, 3 pending
    // show it.
    case SyncPresentation::preparing:
    case SyncPresentation::syncing:
        return pending > 0;
    case SyncPresentation::queued:
    case SyncPresentation::retrying:
    case SyncPresentation::needsAttention:
        return true;
    }
    // Reached only by a value outside the enum. With no default label, the compiler can warn when
    // a new state is left out above.
    return false;
}

QString SyncSettingsPanelController::buttonLabel() const
{
    return buttonLabelFor(*appStrings(), _display->state());
}

QString SyncSettingsPanelController::buttonLabelFor(const AppLocalizations& strings, SyncPresentation state)
{
    const bool failed = state == SyncPresentation::retrying || state == SyncPresentation::needsAttention;
    return failed ? strings.syncRetry() : strings.syncNow();
}

bool SyncSettingsPanelController::buttonBusy() const
{
    // _busy also covers the moments when this panel's run is going but the display does not say
    // syncing.
    return _busy || _display->state() == SyncPresentation::syncing;
}

void SyncSettingsPanelController::sync()
{
    if (buttonBusy())
        return;
    // Set before _syncNow() is called, so a tap arriving during that call is already turned away.
    _busy = true;
    emit changed();
    QFuture<SyncReport> run;
    try {
        run = _syncNow();
    } catch (...) {
        // A throw from the call itself becomes a failed future, so both kinds of failure reach the
        // one handler that clears _busy.
        run = QtFuture::makeExceptionalFuture<SyncReport>(std::current_exception());
    }
    // The continuation takes the future, not its value, so it also runs after an exception. It
    // runs on the UI thread, and the QPointer covers a panel destroyed during the run.
    run.then(uiThread(), [this, alive = QPointer<QObject>(this)](QFuture<SyncReport> done) {
        if (!alive)
            return;
        std::optional<QString> message;
        try {
            message = done.result().errorMessage;
        } catch (...) {
            // A run that raised instead of reporting: the panel does not stay busy.
            message = appStrings()->errorGeneric();
        }
        _busy = false;
        emit changed();
        if (message && _host.mounted())
            _host.showSnackBar(*message, false);
    });
}

} // namespace varnoq
