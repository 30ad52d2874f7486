#pragma once

#include "data/sync/wire/PushItem.h"
#include "data/sync/wire/RejectedEntry.h"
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
    // Entries that cannot be stored as they are (see readEntry), in order.
    std::vector<RejectedEntry> rejected;
    WireUsage usage;
    QString serverTime;

    // Throws WireFormatException when "cursor", "serverMaxSeq" or "usage"
    // with its counts is missing or mistyped, or "epoch" or "serverTime" is
    // missing or null. Each entry is read on its own:
    // one that cannot be read lands in `rejected`, never fails the reply.
    static SyncResponse fromJson(const nlohmann::ordered_json& json);

    // One pulled entry: the item; none with `rejected` set when the entry is
    // not an object, a required number is unreadable, its key ("id", a
    // void's "saleId") is missing or empty, or an editable record's "hlc" is
    // not a valid clock text; none and nothing set for an unknown kind.
    static std::optional<PushItem> readEntry(const nlohmann::ordered_json& element,
        std::optional<RejectedEntry>& rejected);

    // What names a pulled entry whatever its version: its kind and key
    // ("id", a void's "saleId"; the kind alone for the profile and the
    // owner lock), or, for an entry without them, its compact JSON.
    static std::string entryIdentity(const nlohmann::ordered_json& element);

    bool operator==(const SyncResponse&) const = default;
};

} // namespace varnoq
