#include "features/onboarding/ReconnectController.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "container/StoreSessionController.h"
#include "data/sync/FutureCoroutine.h"
#include "features/auth/OwnerAuth.h"
#include "features/onboarding/OnboardingErrorText.h"
#include "features/onboarding/OnboardingSetupError.h"
#include "features/onboarding/OnboardingStoreSetup.h"
#include "features/shell/ShellStrings.h"

namespace varnoq {

ReconnectController::ReconnectController(Container& container, SignIn signIn, QObject* parent)
    : QObject(parent)
    , _container(container)
    , _signIn(std::move(signIn))
    , _lastRun(QtFuture::makeReadyFuture())
{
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
    if (_reconnecting || _switching)
        return;
    _lastRun = reconnectStep(windowWidth);
}

QFuture<void> ReconnectController::reconnectStep(double windowWidth)
{
    const std::optional<VerifyResult> result = co_await _signIn();
    if (!result)
        co_return;
    _reconnecting = true;
    _error.reset();
    emit changed();
    try {
        co_await joinAgain(*result, windowWidth);
    } catch (...) {
        _error = onboardingErrorText(std::current_exception());
    }
    _reconnecting = false;
    emit changed();
}

QFuture<void> ReconnectController::joinAgain(VerifyResult result, double windowWidth)
{
    const PosDao dao = _container.read(daoProvider);
    const std::optional<QString> storeId = co_await dao.readMeta(QStringLiteral("storeId"));
    if (!storeId || storeId->trimmed().isEmpty())
        throw OnboardingSetupError("No store");
    const SystemDao system = _container.read(systemDaoProvider);
    const QString tillRef = co_await system.tillRef();
    const QString tillName = co_await ensureTillName(*appStrings(), system, dao, windowWidth);
    // No first download: what the till changed while cut off stays and is
    // sent by the next exchange, which also pulls what the till missed.
    co_await OnboardingStoreSetup(_container).joinAndAdopt(result.token, *storeId, tillName, tillRef, false);
    co_await dao.writeMeta(QStringLiteral("unlinked"), QStringLiteral("0"));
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
        co_await _container.controllerOf<StoreSessionController>(storeSessionProvider)->resetTerminal();
    } catch (...) {
        _error = onboardingErrorText(std::current_exception());
    }
    _switching = false;
    emit changed();
}

} // namespace varnoq
