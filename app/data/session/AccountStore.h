#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// One store of the signed-in account. Throws WireFormatException when "id"
// is not a text.
struct AccountStore {
    QString id;
    QString name;
    QString role;
    QString businessMode;
    QString currency;

    static AccountStore fromJson(const nlohmann::ordered_json& json);

    bool operator==(const AccountStore&) const = default;
};

} // namespace varnoq
