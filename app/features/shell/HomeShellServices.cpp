#include "HomeShellServices.h"

#include "container/Container.h"
#include "container/Providers.h"

namespace varnoq {

QFuture<std::optional<bool>> showOwnerPinSetupSheet()
{
    return QtFuture::makeReadyFuture(std::optional<bool>());
}

HomeShellServices HomeShellServices::of(Container& container)
{
    Q_UNUSED(container);
    HomeShellServices services;
    services.showOwnerPinSetupSheet = [] { return varnoq::showOwnerPinSetupSheet(); };
    return services;
}

} // namespace varnoq
