#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// Wire form of one product category.
struct WireCategory {
    QString id;
    QString name;
    qint64 sortOrder = 0;
    bool active = true;
    QString hlc;

    static constexpr const char* pushKind = "category";
    static constexpr const char* pushKey = "category";

    nlohmann::ordered_json toJson() const;
    // Throws WireFormatException when a required number is unreadable.
    static WireCategory fromJson(const nlohmann::ordered_json& json);

    bool operator==(const WireCategory&) const = default;
};

} // namespace varnoq
