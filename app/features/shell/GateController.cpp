/*
 * Reduces four container values to one gate screen. A change to any of them reruns the same
 * evaluation on freshly read values, so the order in which they change does not matter.
 */
#include "GateController.h"

#include "container/Container.h"
#include "container/Providers.h"

namespace varnoq {

GateController::GateController(Container& container, QObject* parent)
    : QObject(parent)
    , _container(container)
{
    using Meta = AsyncValue<std::optional<QString>>;
    auto changed = [this](const auto&, const auto&) { update(); };
    _container.listen<bool>(demoModeProvider, this, changed);
    _container.listen<Meta>(unlinkedProvider, this, changed);
    _container.listen<Meta>(onboardedProvider, this, changed);
    _container.listen<Meta>(bootstrapPendingProvider, this, changed);
    // Replaces the initial progress screen with the one the current values call for, without
    // waiting for a change.
    update();
}

void GateController::update()
{
    GateInputs in;
    in.demoMode = _container.read(demoModeProvider);
    in.unlinked = _container.read(unlinkedProvider);
    in.onboarded = _container.read(onboardedProvider);
    in.bootstrapPending = _container.read(bootstrapPendingProvider);
    const GateScreen next = gateScreen(in);
    if (next == _screen)
        return;
    _screen = next;
    emit screenChanged();
}

} // namespace varnoq
