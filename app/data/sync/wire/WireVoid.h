#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// Wire form of the void of a sale.
struct WireVoid {
    std::optional<QString> id;
    QString saleId;
    QString reason;
    QString at;

    static constexpr const char* pushKind = "void";
    static constexpr const char* pushKey = "void";

    nlohmann::ordered_json toJson() const;
    // Throws WireFormatException when a required number is unreadable.
    static WireVoid fromJson(const nlohmann::ordered_json& json);

    bool operator==(const WireVoid&) const = default;
};

} // namespace varnoq
