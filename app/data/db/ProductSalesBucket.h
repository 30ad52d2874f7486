#pragma once

#include <QDateTime>

#include <optional>

namespace varnoq {

// One bar of a product's sales chart: the bucket's local start, the units
// sold and their gross revenue (no discount share); each nothing when its
// sum leaves 64 bits (lines stored before the amount bound, or a faulty
// peer's).
struct ProductSalesBucket
{
    QDateTime start;
    std::optional<qint64> quantity = 0;
    std::optional<qint64> revenue = 0;

    bool operator==(const ProductSalesBucket&) const = default;
};

} // namespace varnoq
