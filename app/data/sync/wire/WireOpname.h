#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "data/sync/wire/WireOpnameLine.h"

namespace varnoq {

// Wire form of one stock count with its lines in line order.
struct WireOpname {
    QString id;
    std::optional<QString> note;
    QString at;
    std::vector<WireOpnameLine> lines;

    static constexpr const char* pushKind = "opname";
    static constexpr const char* pushKey = "opname";

    nlohmann::ordered_json toJson() const;
    // Throws WireFormatException when a required number is unreadable.
    static WireOpname fromJson(const nlohmann::ordered_json& json);

    bool operator==(const WireOpname&) const = default;
};

} // namespace varnoq
