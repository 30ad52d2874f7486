/*
 * Turns a sync phase into a fixed lower-case word; a value outside the four enumerators leaves the
 * switch and gives "idle".
 */
#include "data/sync/SyncPhase.h"

namespace varnoq {

QString syncPhaseName(SyncPhase phase)
{
    switch (phase) {
    case SyncPhase::idle:
        return QStringLiteral("idle");
    case SyncPhase::syncing:
        return QStringLiteral("syncing");
    case SyncPhase::bootstrapping:
        return QStringLiteral("bootstrapping");
    case SyncPhase::failed:
        return QStringLiteral("failed");
    }
    return QStringLiteral("idle");
}

} // namespace varnoq
