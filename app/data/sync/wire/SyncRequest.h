#pragma once

#include "data/sync/wire/PushItem.h"

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace varnoq {

// The body of one sync exchange.
struct SyncRequest {
    static constexpr int protocolVersion = 2;

    // The epoch last received from the server; none before the first exchange.
    std::optional<QString> epoch;
    // Sequence number this till has pulled up to; 0 at first.
    qint64 cursor = 0;
    // Items sent with this exchange (empty while bootstrapping).
    std::vector<PushItem> push;
    // Asks for a first full download.
    bool bootstrap = false;

    // {"protocolVersion":2, "epoch" (only when known), "cursor", "push",
    // "bootstrap": true (only when asked)}.
    nlohmann::ordered_json toJson() const;

    bool operator==(const SyncRequest&) const = default;
};

} // namespace varnoq
