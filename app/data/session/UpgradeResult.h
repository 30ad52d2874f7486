#pragma once

#include <QString>
#include <nlohmann/json.hpp>

namespace varnoq {

// Result of creating a store: its cloud id. Throws WireFormatException when
// "storeId" is not a text or the reply carries a "usage" object without
// numeric "tills" and "staff".
struct UpgradeResult {
    QString storeId;

    static UpgradeResult fromJson(const nlohmann::ordered_json& json);

    bool operator==(const UpgradeResult&) const = default;
};

} // namespace varnoq
