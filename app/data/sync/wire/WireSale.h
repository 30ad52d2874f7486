#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "data/sync/wire/WireSaleLine.h"

namespace varnoq {

// Wire form of one sale with its lines in line order; its total is derived, never sent.
struct WireSale {
    QString id;
    QString createdAt;
    std::optional<qint64> queueNo;
    std::optional<QString> queueCode;
    QString orderType;
    std::optional<QString> tableLabel;
    std::optional<QString> note;
    std::vector<WireSaleLine> items;
    qint64 discount = 0;
    qint64 taxRateBp = 0;
    bool taxInclusive = false;
    qint64 taxMinor = 0;
    QString method;
    qint64 paid = 0;
    std::optional<QString> staffId;
    QString staffName;

    static constexpr const char* pushKind = "sale";
    static constexpr const char* pushKey = "sale";

    nlohmann::ordered_json toJson() const;
    // Throws WireFormatException when a required number is unreadable.
    static WireSale fromJson(const nlohmann::ordered_json& json);

    // Sum of price x quantity over the lines, plus the tax when it is added on
    // top of the prices, minus the discount.
    qint64 total() const;

    bool operator==(const WireSale&) const = default;
};

} // namespace varnoq
