#pragma once

#include "core/Clock.h"

namespace varnoq {

// The computer's wall clock.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

} // namespace varnoq
