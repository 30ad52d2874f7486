#pragma once

#include "data/sync/SyncPhase.h"

#include <QMetaType>
#include <QString>
#include <optional>

namespace varnoq {

// What the sync engine publishes; immutable. The error fields are set only
// with the phase failed; failures counts the consecutive failed passes and
// goes back to 0 after a successful one.
struct SyncStatus {
    SyncPhase phase = SyncPhase::idle;
    std::optional<QString> errorMessage = std::nullopt;
    std::optional<QString> errorCode = std::nullopt;
    int failures = 0;

    // A pass under way (syncing or bootstrapping), failures kept.
    SyncStatus withPhase(SyncPhase next) const;
    // The end of a successful pass: idle, no error, 0 failures.
    static SyncStatus idleStatus();
    // A failed pass: failures one more than before.
    SyncStatus failedWith(const QString& code, const QString& message) const;

    bool operator==(const SyncStatus&) const = default;
};

} // namespace varnoq

Q_DECLARE_METATYPE(varnoq::SyncStatus)
