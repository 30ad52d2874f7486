#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// Reply of a registration. `devCode` is the e-mail code that a development server returns so it can be shown.
struct RegisterResult {
    std::optional<QString> devCode;

    static RegisterResult fromJson(const nlohmann::ordered_json& json);

    bool operator==(const RegisterResult&) const = default;
};

} // namespace varnoq
