/*
 * Turns the updater's latest state into the texts and flags of the panel and passes the person's
 * choices on to two callbacks. setState stores each new state, and the getters derive their values
 * from it when read. Installing takes two steps: apply emits a question, and answerInstall checks
 * the state again before it calls the install action.
 */
#include "AboutPanelController.h"

#include "features/auth/SheetHost.h"
#include "features/shell/ShellStrings.h"

#include <algorithm>
#include <cmath>

namespace varnoq {

AboutPanelController::AboutPanelController(Actions actions, SheetHost& host, QObject* parent)
    : QObject(parent)
    , _actions(std::move(actions))
    , _host(host)
{
}

void AboutPanelController::setState(const UpdateState& state)
{
    // An equal state emits nothing; the properties share this one signal, so their bindings would
    // otherwise be read again for no change.
    if (state == _state)
        return;
    _state = state;
    emit changed();
}

QString AboutPanelController::versionText() const
{
    return _state.currentVersion.isEmpty() ? appStrings()->aboutVersionDevelopment() : _state.currentVersion;
}

QString AboutPanelController::statusText() const
{
    return statusOf(*appStrings(), _state);
}

QString AboutPanelController::statusOf(const AppLocalizations& t, const UpdateState& state)
{
    switch (state.phase) {
    case UpdatePhase::idle:
        return t.updateIdle();
    case UpdatePhase::checking:
        return t.updateChecking();
    case UpdatePhase::downloading:
        // Without a release there is no version to name, so the text for checking stands in.
        if (!state.update)
            return t.updateChecking();
        // A progress of 0.426 gives 43, and 1.7 is clamped to 100.
        return t.updateDownloading(state.update->version.toString(),
            qint64(std::lround(std::clamp(state.progress, 0.0, 1.0) * 100.0)));
    case UpdatePhase::ready:
        return state.update ? t.updateReady(state.update->version.toString()) : t.updateReadyUnnamed();
    case UpdatePhase::installing:
        return t.updateInstalling();
    case UpdatePhase::upToDate:
        return t.updateUpToDate();
    case UpdatePhase::failed:
        return t.updateFailed();
    }
    return QString();
}

bool AboutPanelController::checkOffered() const
{
    return _state.phase == UpdatePhase::idle || _state.phase == UpdatePhase::upToDate
        || _state.phase == UpdatePhase::failed;
}

bool AboutPanelController::progressShown() const
{
    return _state.phase == UpdatePhase::checking || _state.phase == UpdatePhase::downloading
        || _state.phase == UpdatePhase::installing;
}

double AboutPanelController::progress() const
{
    return _state.phase == UpdatePhase::downloading ? std::clamp(_state.progress, 0.0, 1.0) : -1.0;
}

QString AboutPanelController::notes() const
{
    return _state.phase == UpdatePhase::ready && _state.update ? _state.update->notes.value_or(QString()) : QString();
}

void AboutPanelController::check()
{
    if (_state.supported && checkOffered() && _actions.check)
        _actions.check();
}

void AboutPanelController::apply()
{
    // _asking stays set until answerInstall, so repeated calls raise a single question.
    if (!_state.update || _asking)
        return;
    _asking = true;
    emit installQuestion(appStrings()->updateInstallBody(_state.update->version.toString()));
}

void AboutPanelController::answerInstall(bool install)
{
    // Cleared on a refusal too, so that the person can be asked again. The state may have moved on
    // while the question was open, hence the fresh installOffered test.
    _asking = false;
    if (install && installOffered() && _host.mounted() && _actions.install)
        _actions.install();
}

} // namespace varnoq
