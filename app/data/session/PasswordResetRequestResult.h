#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// Reply of a password reset request; `devCode` as for a registration.
struct PasswordResetRequestResult {
    std::optional<QString> devCode;

    static PasswordResetRequestResult fromJson(const nlohmann::ordered_json& json);

    bool operator==(const PasswordResetRequestResult&) const = default;
};

} // namespace varnoq
