#pragma once

#include "core/Clock.h"

#include <memory>

namespace varnoq {

// The given clock, or the system clock (shared, not owned) when none is given.
std::shared_ptr<const Clock> clockOrSystem(std::shared_ptr<const Clock> clock);

} // namespace varnoq
