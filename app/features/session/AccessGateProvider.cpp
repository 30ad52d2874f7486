/*
 * Provides a factory that builds a session access gate for whichever sheet host a screen hands in.
 */
#include "features/session/AccessGateProvider.h"

#include "container/ValueRef.h"
#include "features/session/SessionAccessGate.h"
#include "features/session/SessionContainerServices.h"

namespace varnoq {

const Provider<AccessGateFactory> accessGateProvider("accessGateProvider", ValueKind::Plain,
    [](ValueRef& ref) -> AccessGateFactory {
        // The factory keeps this pointer, so it must not be called after the container is gone.
        Container* container = &ref.container();
        return [container](SheetHost& host) -> std::unique_ptr<AccessGate> {
            return std::make_unique<SessionAccessGate>(host, ownerPinServicesOf(*container),
                accessGateInputsOf(*container));
        };
    });

} // namespace varnoq
