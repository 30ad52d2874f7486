#pragma once

#include <QString>

#include <optional>

namespace varnoq {

// A goods receipt pulled from another till (its lines are stock movements).
struct PulledIncoming
{
    QString id;
    QString at;
    std::optional<QString> supplier = std::nullopt;
    std::optional<QString> note = std::nullopt;

    bool operator==(const PulledIncoming&) const = default;
};

} // namespace varnoq
