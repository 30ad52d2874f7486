#pragma once

#include "data/update/AppUpdate.h"
#include "data/update/UpdatePhase.h"

#include <QString>

#include <optional>

namespace varnoq {

// What the update controller publishes. Immutable; changed by copying.
struct UpdateState
{
    bool supported = false;
    QString currentVersion;
    UpdatePhase phase = UpdatePhase::idle;
    std::optional<AppUpdate> update;
    double progress = 0.0;
    std::optional<QString> error;

    // Fields not given stay; clearUpdate drops the update; clearError sets
    // the error to none.
    struct Change
    {
        std::optional<UpdatePhase> phase = std::nullopt;
        std::optional<AppUpdate> update = std::nullopt;
        std::optional<double> progress = std::nullopt;
        std::optional<QString> error = std::nullopt;
        bool clearUpdate = false;
        bool clearError = false;
    };
    UpdateState copyWith(const Change& change) const;

    bool operator==(const UpdateState&) const = default;
};

} // namespace varnoq
