#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// Wire form of how many tills and staff members the store has on the server.
struct WireUsage {
    qint64 tills = 0;
    qint64 staff = 0;

    nlohmann::ordered_json toJson() const;
    // Throws WireFormatException when a required number is unreadable.
    static WireUsage fromJson(const nlohmann::ordered_json& json);

    bool operator==(const WireUsage&) const = default;
};

} // namespace varnoq
