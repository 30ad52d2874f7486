#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// Wire form of one counted product of a stock count.
struct WireOpnameLine {
    QString productId;
    qint64 counted = 0;
    qint64 quantity = 0;

    nlohmann::ordered_json toJson() const;
    // Throws WireFormatException when a required number is unreadable.
    static WireOpnameLine fromJson(const nlohmann::ordered_json& json);

    bool operator==(const WireOpnameLine&) const = default;
};

} // namespace varnoq
