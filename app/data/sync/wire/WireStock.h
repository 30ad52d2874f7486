#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// Wire form of the stock of one product on the server, sent with a first full download.
struct WireStock {
    QString productId;
    qint64 quantity = 0;

    nlohmann::ordered_json toJson() const;
    // Throws WireFormatException when a required number is unreadable.
    static WireStock fromJson(const nlohmann::ordered_json& json);

    bool operator==(const WireStock&) const = default;
};

} // namespace varnoq
