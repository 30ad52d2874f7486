#pragma once

#include "data/sync/wire/PushItem.h"
#include "data/sync/wire/WireStock.h"
#include "data/sync/wire/WireUsage.h"

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <vector>

namespace varnoq {

// The reply of one sync exchange.
struct SyncResponse {
    QString epoch;
    qint64 cursor = 0;
    qint64 serverMaxSeq = 0;
    bool hasMore = false;
    bool regressed = false;
    bool bootstrap = false;
    std::vector<WireStock> stock;
    // Pulled entries in the server's order; entries of an unknown kind are dropped.
    std::vector<PushItem> entries;
    WireUsage usage;
    QString serverTime;

    // Throws WireFormatException when "cursor", "serverMaxSeq", "usage" with
    // its counts, or a required number of an entry is missing or mistyped.
    static SyncResponse fromJson(const nlohmann::ordered_json& json);

    bool operator==(const SyncResponse&) const = default;
};

} // namespace varnoq
