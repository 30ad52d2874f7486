#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// Wire form of one signed change of a product's stock.
struct WireMovement {
    QString id;
    QString productId;
    qint64 quantity = 0;
    QString reason;
    std::optional<QString> saleId;
    std::optional<QString> incomingId;
    std::optional<QString> opnameId;
    std::optional<QString> note;
    QString at;

    static constexpr const char* pushKind = "movement";
    static constexpr const char* pushKey = "movement";

    nlohmann::ordered_json toJson() const;
    // Throws WireFormatException when a required number is unreadable.
    static WireMovement fromJson(const nlohmann::ordered_json& json);

    bool operator==(const WireMovement&) const = default;
};

} // namespace varnoq
