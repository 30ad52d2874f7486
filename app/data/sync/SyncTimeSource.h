#pragma once

#include "data/sync/SyncTimer.h"

#include <chrono>
#include <memory>

namespace varnoq {

// Where the sync scheduler takes its timers and its monotonic time from.
// The system source uses QTimer on the calling thread and a steady clock;
// tests pass a fake one that they advance by hand.
class SyncTimeSource {
public:
    virtual ~SyncTimeSource() = default;

    virtual std::unique_ptr<SyncTimer> makeTimer() = 0;
    // Time since an arbitrary fixed start; never goes back.
    virtual std::chrono::milliseconds elapsed() const = 0;

    static std::shared_ptr<SyncTimeSource> system();
};

} // namespace varnoq
