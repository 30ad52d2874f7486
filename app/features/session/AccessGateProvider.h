#pragma once

#include "container/Provider.h"
#include "features/session/AccessGate.h"

#include <functional>
#include <memory>

namespace varnoq {

class SheetHost;

// Makes the access gate of a screen: its sheets and messages show over
// `host`, which must outlive every gate call.
using AccessGateFactory = std::function<std::unique_ptr<AccessGate>(SheetHost& host)>;

// The till's access gates (owner lock, cashier permissions) over the
// container's values. Screens read it and make their gate with their host.
extern const Provider<AccessGateFactory> accessGateProvider; // plain

} // namespace varnoq
