#pragma once

#include <QString>
#include <nlohmann/json.hpp>

namespace varnoq {

// Result of a sign-in or an e-mail verification: the owner token (throws
// WireFormatException when "token" is not a text). The reply's user object
// is read and not kept.
struct VerifyResult {
    QString token;

    static VerifyResult fromJson(const nlohmann::ordered_json& json);

    bool operator==(const VerifyResult&) const = default;
};

} // namespace varnoq
