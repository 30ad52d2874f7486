#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// Wire form of one product; the local photo file and upload flag stay on the till.
struct WireProduct {
    QString id;
    QString name;
    std::optional<QString> barcode;
    qint64 price = 0;
    std::optional<qint64> costPrice;
    std::optional<QString> categoryId;
    std::optional<QString> imageKey;
    bool tracked = false;
    bool soldOut = false;
    bool active = true;
    QString hlc;

    static constexpr const char* pushKind = "product";
    static constexpr const char* pushKey = "product";

    nlohmann::ordered_json toJson() const;
    // Throws WireFormatException when a required number is unreadable.
    static WireProduct fromJson(const nlohmann::ordered_json& json);

    bool operator==(const WireProduct&) const = default;
};

} // namespace varnoq
