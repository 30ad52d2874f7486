#pragma once

#include <QString>

#include <optional>

namespace varnoq {

// One column of a generated table description.
struct ColumnInfo
{
    enum class Type { Text, Integer, Boolean };

    QString sqlName;                   // e.g. "created_at"
    QString fieldName;                 // e.g. "createdAt"
    Type type = Type::Text;
    bool nullable = false;
    std::optional<QString> defaultSql; // constant SQL literal, e.g. "'IDR'" or "0"
    std::optional<QString> check;      // e.g. CHECK ("synced" IN (0, 1))

    // SQL type text: TEXT or INTEGER (booleans are INTEGER).
    QString sqlType() const { return type == Type::Text ? QStringLiteral("TEXT") : QStringLiteral("INTEGER"); }
    // Non-nullable without an SQL default: must be given on insert.
    bool isRequired() const { return !nullable && !defaultSql; }
};

} // namespace varnoq
