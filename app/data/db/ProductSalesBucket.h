#pragma once

#include <QDateTime>

namespace varnoq {

// One bar of a product's sales chart: the bucket's local start, the units
// sold and their gross revenue (no discount share).
struct ProductSalesBucket
{
    QDateTime start;
    qint64 quantity = 0;
    qint64 revenue = 0;

    bool operator==(const ProductSalesBucket&) const = default;
};

} // namespace varnoq
