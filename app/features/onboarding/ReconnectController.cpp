/*
 * Gets a cut-off till working again, either by signing in and joining its cloud store once more or
 * by resetting the terminal. reconnect() runs reconnectStep(), which notes the stored owner token,
 * awaits the sign-in and passes its result to joinAgain(); if that throws, restoreOwnerToken()
 * runs before the error text is set. switchAccount() runs switchStep(). Both paths share the two
 * busy flags, _error and _lastRun, and report through changed().
 */
#include "features/onboarding/ReconnectController.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "container/StoreSessionController.h"
#include "data/session/TokenStore.h"
#include "data/sync/FutureCoroutine.h"
#include "features/auth/OwnerAuth.h"
#include "features/onboarding/OnboardingErrorText.h"
#include "features/onboarding/OnboardingSetupError.h"
#include "features/onboarding/OnboardingStoreSetup.h"
#include "features/shell/ShellStrings.h"

namespace varnoq {

ReconnectController::ReconnectController(Container& container, SignIn signIn, std::function<void()> accountChanged,
    QObject* parent)
    : QObject(parent)
    , _container(container)
    , _signIn(std::move(signIn))
    , _accountChanged(std::move(accountChanged))
    , _lastRun(QtFuture::makeReadyFuture())
{
    // shopName() reads the profile on demand, so a profile change must be announced here or the
    // bound name would stay stale.
    _container.listen<AsyncValue<StoreProfileRow>>(profileProvider, this, [this](const auto&, const auto&) {
        emit changed();
    });
}

QString ReconnectController::shopName() const
{
    const AsyncValue<StoreProfileRow>& profile = _container.read(profileProvider);
    return profile.value ? profile.value->name.trimmed() : QString();
}

void ReconnectController::reconnect(double windowWidth)
{
    // An ignored call leaves _lastRun on the run in progress, so a caller awaiting it still sees
    // that run end.
    if (_reconnecting || _switching)
        return;
    _lastRun = reconnectStep(windowWidth);
}

QFuture<void> ReconnectController::reconnectStep(double windowWidth)
{
    // The sign-in stores its account's token; a failed join puts this one back.
    std::optional<QString> previous;
    try {
        const QFuture<std::optional<QString>> readToken = _container.read(tokenStoreProvider)->readOwnerToken();
        previous = co_await readToken;
    } catch (...) {
        // A failed read does not stop the sign-in; it counts as no earlier token.
        previous.reset();
    }
    const QFuture<std::optional<VerifyResult>> signIn = _signIn();
    const std::optional<VerifyResult> result = co_await signIn;
    // No result ends the run before any state changes, so an error from an earlier try stays
    // shown.
    if (!result)
        co_return;
    _reconnecting = true;
    _error.reset();
    emit changed();
    std::optional<QString> failure;
    try {
        const VerifyResult signedIn = *result;
        const QFuture<void> joined = joinAgain(signedIn, windowWidth);
        co_await joined;
    } catch (...) {
        // co_await is not allowed in a catch handler, so only the text is kept here and the token
        // is put back after the block.
        failure = onboardingErrorText(std::current_exception());
    }
    if (failure) {
        // _reconnecting is still true during this wait, so neither action can start until the old
        // token is back.
        const QFuture<void> restored = restoreOwnerToken(previous);
        co_await restored;
        _error = failure;
    }
    _reconnecting = false;
    emit changed();
}

QFuture<void> ReconnectController::restoreOwnerToken(std::optional<QString> previous)
{
    try {
        const std::shared_ptr<TokenStore> tokens = _container.read(tokenStoreProvider);
        const QFuture<void> restored = previous ? tokens->writeOwnerToken(*previous) : tokens->deleteOwnerToken();
        co_await restored;
    } catch (...) {
        // The join's own failure is the one shown.
    }
    // Outside the try block, so the callback is told even when the token store threw.
    if (_accountChanged)
        _accountChanged();
}

QFuture<void> ReconnectController::joinAgain(VerifyResult result, double windowWidth)
{
    const PosDao dao = _container.read(daoProvider);
    const QString storeKey = QStringLiteral("storeId");
    const QFuture<std::optional<QString>> readStore = dao.readMeta(storeKey);
    const std::optional<QString> storeId = co_await readStore;
    // An id of blanks counts as none. The throw ends in reconnectStep(), which shows it as error
    // text.
    if (!storeId || storeId->trimmed().isEmpty())
        throw OnboardingSetupError("No store");
    const SystemDao system = _container.read(systemDaoProvider);
    const QFuture<QString> readRef = system.tillRef();
    const QString tillRef = co_await readRef;
    const std::shared_ptr<const AppLocalizations> strings = appStrings();
    const QFuture<QString> readName = ensureTillName(*strings, system, dao, windowWidth);
    const QString tillName = co_await readName;
    // No first download: what the till changed while cut off stays and is
    // sent by the next exchange, which also pulls what the till missed.
    const QString cloudStore = *storeId;
    const QFuture<void> joined = OnboardingStoreSetup(_container).joinAndAdopt(result.token, cloudStore, tillName,
        tillRef, false);
    co_await joined;
    // Written last: if a step above throws, the mark keeps its value and the till still counts as
    // cut off.
    const QString unlinkedKey = QStringLiteral("unlinked");
    const QString linked = QStringLiteral("0");
    const QFuture<void> written = dao.writeMeta(unlinkedKey, linked);
    co_await written;
}

void ReconnectController::switchAccount()
{
    if (_reconnecting || _switching)
        return;
    _lastRun = switchStep();
}

QFuture<void> ReconnectController::switchStep()
{
    _switching = true;
    _error.reset();
    emit changed();
    try {
        const QFuture<void> reset = _container.controllerOf<StoreSessionController>(storeSessionProvider)->resetTerminal();
        co_await reset;
    } catch (...) {
        _error = onboardingErrorText(std::current_exception());
    }
    // Reached after success and failure alike; a flag left set would make both actions return at
    // their guards.
    _switching = false;
    emit changed();
}

} // namespace varnoq
