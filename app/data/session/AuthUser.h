#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// The account's contact details and their verification times. The reply's "id" is not kept.
struct AuthUser {
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> phoneVerifiedAt;
    std::optional<QString> emailVerifiedAt;

    static AuthUser fromJson(const nlohmann::ordered_json& json);

    bool operator==(const AuthUser&) const = default;
};

} // namespace varnoq
