#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// Wire form of one line of a sale.
struct WireSaleLine {
    QString productId;
    QString name;
    qint64 price = 0;
    std::optional<qint64> cost;
    qint64 quantity = 0;

    nlohmann::ordered_json toJson() const;
    // Throws WireFormatException when a required number is unreadable.
    static WireSaleLine fromJson(const nlohmann::ordered_json& json);

    bool operator==(const WireSaleLine&) const = default;
};

} // namespace varnoq
