#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// Wire form of one goods receipt; its quantities travel as stock movements that name it.
struct WireIncoming {
    QString id;
    std::optional<QString> supplier;
    std::optional<QString> note;
    QString at;

    static constexpr const char* pushKind = "incoming";
    static constexpr const char* pushKey = "incoming";

    nlohmann::ordered_json toJson() const;
    // Throws WireFormatException when a required number is unreadable.
    static WireIncoming fromJson(const nlohmann::ordered_json& json);

    bool operator==(const WireIncoming&) const = default;
};

} // namespace varnoq
