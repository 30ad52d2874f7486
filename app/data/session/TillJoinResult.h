#pragma once

#include "data/sync/wire/WireUsage.h"

#include <QString>
#include <optional>
#include <nlohmann/json.hpp>

namespace varnoq {

// Result of joining this till to a cloud store, with the till token that the
// store's sync calls need. Throws WireFormatException when "usage" or its
// numeric counts are missing, or "storeId" or "tillToken" is not a text.
struct TillJoinResult {
    QString storeId;
    QString storeName;
    QString businessMode;
    QString currency;
    QString epoch;
    WireUsage usage;
    QString tillToken;
    // The server's id of this till ("till"."id"), when the reply names it.
    std::optional<QString> tillId;

    static TillJoinResult fromJson(const nlohmann::ordered_json& json);

    bool operator==(const TillJoinResult&) const = default;
};

} // namespace varnoq
