#pragma once

#include "core/CrashReporter.h"
#include "data/sync/SyncTimeSource.h"

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

// What a sync scheduler may be given besides its service, watcher and store.
struct SyncSchedulerOptions {
    // Timers and monotonic time; the system's when none.
    std::shared_ptr<SyncTimeSource> time = {};
    // Uniform in [0, 1), for the jitter of the retry delays; a seeded
    // generator when none.
    std::function<double()> random = {};
    // Where a run's unexpected error is recorded (as "lastError"); nowhere
    // when none.
    std::optional<CrashReporter> crashReporter = std::nullopt;
};

} // namespace varnoq
