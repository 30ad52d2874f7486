/*
 * Derives each next status as a new value, so the failure count lasts from pass to pass only
 * through withPhase and failedWith.
 */
#include "data/sync/SyncStatus.h"

namespace varnoq {

SyncStatus SyncStatus::withPhase(SyncPhase next) const
{
    return SyncStatus { next, std::nullopt, std::nullopt, failures };
}

SyncStatus SyncStatus::idleStatus()
{
    return SyncStatus {};
}

SyncStatus SyncStatus::failedWith(const QString& code, const QString& message) const
{
    return SyncStatus { SyncPhase::failed, message, code, failures + 1 };
}

} // namespace varnoq
