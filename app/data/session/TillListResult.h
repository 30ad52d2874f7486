#pragma once

#include "data/session/TillInfo.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace varnoq {

// The tills of a store, active ones first, then by the time they were last
// seen (most recent first, never seen last), then by name and id.
struct TillListResult {
    std::vector<TillInfo> tills;

    static TillListResult fromJson(const nlohmann::ordered_json& json);
    // The order of the list: true when a goes before b.
    static bool before(const TillInfo& a, const TillInfo& b);

    bool operator==(const TillListResult&) const = default;
};

} // namespace varnoq
