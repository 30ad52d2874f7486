/*
 * Binds the shell's service hooks to one container. The hooks hold the container weakly and do
 * nothing once it is gone, while the scheduler is kept by shared ownership, so it can still be
 * stopped then. The two follow hooks reduce a larger state to one bool.
 */
#include "HomeShellServices.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "data/update/UpdateController.h"
#include "features/session/OwnerPinSetup.h"
#include "features/session/SessionContainerServices.h"

#include <QPointer>

namespace varnoq {

HomeShellServices HomeShellServices::of(Container& container, SheetHost* host)
{
    QPointer<Container> c(&container);
    HomeShellServices services;
    // The scheduler is read once, when the shell opens, and kept.
    auto scheduler = std::make_shared<std::shared_ptr<SyncScheduler>>();
    // Start and stop share one holder, also across copies of the services, so stop reaches the
    // very scheduler that was started.
    services.startScheduler = [c, scheduler] {
        if (!c)
            return;
        *scheduler = c->read(syncSchedulerProvider);
        (*scheduler)->start();
    };
    services.stopScheduler = [c, scheduler] {
        // Stopping without an earlier start, as after a shell opened in demo mode, looks the
        // scheduler up now.
        if (!*scheduler && c)
            *scheduler = c->read(syncSchedulerProvider);
        if (*scheduler)
            (*scheduler)->stop();
    };
    services.updaterSupported = [c] { return c && c->read(updateStateProvider).supported; };
    services.checkForUpdates = [c] {
        if (auto* updates = c ? c->controllerOf<UpdateController>(updateStateProvider) : nullptr)
            updates->checkAndDownload(true);
    };
    services.followSyncFailed = [c](QObject* context, std::function<void(bool)> fn) {
        if (c)
            c->select<AsyncValue<SyncStatus>, bool>(syncStatusProvider, context,
                [](const AsyncValue<SyncStatus>& s) { return s.value && s.value->phase == SyncPhase::failed; }, fn);
    };
    services.followUpdateReady = [c](QObject* context, std::function<void(bool)> fn) {
        if (c)
            c->select<UpdateState, bool>(updateStateProvider, context,
                [](const UpdateState& s) { return s.phase == UpdatePhase::ready; }, fn);
    };
    // Without a host the hook stays empty, and the controller tests for that before calling it.
    if (host) {
        const OwnerPinServices owner = ownerPinServicesOf(container);
        services.showOwnerPinSetupSheet = [host, owner] { return varnoq::showOwnerPinSetupSheet(*host, owner); };
    }
    return services;
}

} // namespace varnoq
