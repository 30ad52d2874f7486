#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// Wire form of one staff member.
struct WireStaff {
    QString id;
    QString name;
    std::optional<QString> pinVerifier;
    bool active = true;
    QString hlc;

    static constexpr const char* pushKind = "staff";
    static constexpr const char* pushKey = "staff";

    nlohmann::ordered_json toJson() const;
    // Throws WireFormatException when a required number is unreadable.
    static WireStaff fromJson(const nlohmann::ordered_json& json);

    bool operator==(const WireStaff&) const = default;
};

} // namespace varnoq
