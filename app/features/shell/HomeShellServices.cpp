#include "HomeShellServices.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "data/update/UpdateController.h"

#include <QPointer>

namespace varnoq {

QFuture<std::optional<bool>> showOwnerPinSetupSheet()
{
    return QtFuture::makeReadyFuture(std::optional<bool>());
}

HomeShellServices HomeShellServices::of(Container& container)
{
    QPointer<Container> c(&container);
    HomeShellServices services;
    // The scheduler is read once, when the shell opens, and kept.
    auto scheduler = std::make_shared<std::shared_ptr<SyncScheduler>>();
    services.startScheduler = [c, scheduler] {
        if (!c)
            return;
        *scheduler = c->read(syncSchedulerProvider);
        (*scheduler)->start();
    };
    services.stopScheduler = [c, scheduler] {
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
    services.showOwnerPinSetupSheet = [] { return varnoq::showOwnerPinSetupSheet(); };
    return services;
}

} // namespace varnoq
