#pragma once

#include <QString>

namespace varnoq {

// What the sync engine is doing, in this order.
enum class SyncPhase {
    idle,
    syncing,
    bootstrapping,
    failed,
};

// "idle", "syncing", "bootstrapping" or "failed" (for logs and tests).
QString syncPhaseName(SyncPhase phase);

} // namespace varnoq
