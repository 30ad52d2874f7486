#pragma once

#include <QString>
#include <nlohmann/json.hpp>

namespace varnoq {

// A pulled entry that cannot be stored: kept as received, with its kind
// ("" when it has none) and the reason ("unreadable", "missing_key",
// "invalid_hlc", "constraint", "overflow").
struct RejectedEntry {
    nlohmann::ordered_json raw;
    QString kind;
    QString reason;

    bool operator==(const RejectedEntry&) const = default;
};

} // namespace varnoq
