#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// Reply of a phone verification request. `method` is "code" or "inbound" (the owner sends a prepared WhatsApp message instead of typing a code).
struct OtpRequestResult {
    QString method;
    std::optional<QString> code;
    std::optional<QString> waLink;
    std::optional<QString> waNumber;
    std::optional<QString> waMessage;
    std::optional<QString> devCode;

    static OtpRequestResult fromJson(const nlohmann::ordered_json& json);

    bool operator==(const OtpRequestResult&) const = default;
};

} // namespace varnoq
