#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// Wire form of the single store profile.
struct WireProfile {
    QString name;
    QString currency;
    QString businessMode;
    qint64 taxRateBp = 0;
    bool taxInclusive = false;
    std::optional<QString> address;
    std::optional<QString> phone;
    std::optional<QString> footer;
    std::optional<QString> logoKey;
    std::optional<QString> receiptLogoKey;
    std::optional<QString> qris;
    QString hlc;

    static constexpr const char* pushKind = "profile";
    static constexpr const char* pushKey = "profile";

    nlohmann::ordered_json toJson() const;
    // Throws WireFormatException when a required number is unreadable.
    static WireProfile fromJson(const nlohmann::ordered_json& json);

    bool operator==(const WireProfile&) const = default;
};

} // namespace varnoq
