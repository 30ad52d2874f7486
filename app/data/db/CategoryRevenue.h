#pragma once

#include <QString>

#include <optional>

namespace varnoq {

// Units and revenue of one active category; no name for everything without
// one (uncategorised, archived categories, deleted products, custom lines).
// A figure whose sum left 64 bits is nothing.
struct CategoryRevenue
{
    std::optional<QString> categoryName = std::nullopt;
    std::optional<qint64> quantity = 0;
    std::optional<qint64> revenue = 0;

    bool operator==(const CategoryRevenue&) const = default;
};

} // namespace varnoq
