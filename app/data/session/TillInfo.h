#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// One till of a store; times are ISO-8601 texts. Throws WireFormatException
// when "id" is not a text.
struct TillInfo {
    QString id;
    QString name;
    std::optional<QString> lastSeenAt;
    std::optional<QString> revokedAt;

    static TillInfo fromJson(const nlohmann::ordered_json& json);

    bool operator==(const TillInfo&) const = default;
};

} // namespace varnoq
