#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// Wire form of one recorded change of a selling price or cost.
struct WirePriceChange {
    QString id;
    QString productId;
    qint64 priceFrom = 0;
    qint64 priceTo = 0;
    std::optional<qint64> costFrom;
    std::optional<qint64> costTo;
    std::optional<QString> staffId;
    QString staffName;
    QString at;

    static constexpr const char* pushKind = "price_change";
    static constexpr const char* pushKey = "priceChange";

    nlohmann::ordered_json toJson() const;
    // Throws WireFormatException when a required number is unreadable.
    static WirePriceChange fromJson(const nlohmann::ordered_json& json);

    bool operator==(const WirePriceChange&) const = default;
};

} // namespace varnoq
