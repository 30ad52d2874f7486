/*
 * Builds bundles of callbacks that read the container's providers at the moment they are called,
 * so a changed value is picked up without building the bundle again.
 */
#include "features/session/SessionContainerServices.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "data/sync/SyncScheduler.h"
#include "features/auth/Ticker.h"

#include <QPointer>

namespace varnoq {

SignInServices signInServicesOf(Container& container)
{
    Container* c = &container;
    SignInServices services;
    // These two return references and so have no empty answer to give; the container must exist
    // when they are called.
    services.sessionApi = [c]() -> SessionApi& { return *c->read(sessionApiProvider); };
    services.tokenStore = [c]() -> TokenStore& { return *c->read(tokenStoreProvider); };
    QPointer<Container> alive(c);
    services.accountChanged = [alive] {
        if (!alive)
            return;
        alive->invalidate(accountProvider);
        alive->invalidate(aiStatusProvider);
    };
    services.tickers = TimerTicker::factory();
    return services;
}

OwnerPinServices ownerPinServicesOf(Container& container)
{
    Container* c = &container;
    QPointer<Container> alive(c);
    OwnerPinServices services;
    services.signIn = signInServicesOf(container);
    services.dao = [c] { return c->read(daoProvider); };
    services.triggerSync = [alive] {
        if (alive)
            if (const auto scheduler = alive->read(syncSchedulerProvider))
                scheduler->trigger();
    };
    return services;
}

SessionAccessGate::Inputs accessGateInputsOf(Container& container)
{
    QPointer<Container> c(&container);
    SessionAccessGate::Inputs inputs;
    // With the container gone this reads as false, and the two below as nobody signed in and the
    // empty set, so the owner check does not pass at once.
    inputs.demoMode = [c] { return c && c->read(demoModeProvider); };
    inputs.activeOperator = [c]() -> std::optional<ActiveOperator> {
        if (!c)
            return std::nullopt;
        const auto& op = c->read(activeOperatorProvider);
        // Two layers: the provider may have no value yet, or a value saying nobody is signed in.
        // Both come out as none.
        return op.value ? *op.value : std::nullopt;
    };
    inputs.cashierAccess = [c] {
        if (!c)
            return CashierAccess();
        const auto& access = c->read(cashierAccessProvider);
        return access.value ? *access.value : CashierAccess();
    };
    return inputs;
}

} // namespace varnoq
