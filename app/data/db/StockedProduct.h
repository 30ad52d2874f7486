#pragma once

#include "data/db/schema/ProductRow.h"

#include <QString>

#include <optional>

namespace varnoq {

// A product with its stock on hand (the sum of its movements, possibly
// negative), whether its stock is tracked, and the time of the latest stock
// count that had a line for it. A stock on hand that cannot be read (its sum
// leaves 64 bits or the amount bound: movements of older data or a faulty
// peer) is none: stock() is then 0 and the screens show it as unreadable.
class StockedProduct
{
public:
    StockedProduct(ProductRow product, std::optional<qint64> stock, bool tracked,
                   std::optional<QString> lastOpnameAt)
        : _product(std::move(product)), _stock(stock), _tracked(tracked), _lastOpnameAt(std::move(lastOpnameAt))
    {
    }
    StockedProduct(ProductRow product, qint64 stock, bool tracked, std::optional<QString> lastOpnameAt)
        : StockedProduct(std::move(product), std::optional<qint64>(stock), tracked, std::move(lastOpnameAt))
    {
    }

    const ProductRow& product() const { return _product; }
    qint64 stock() const { return _stock.value_or(0); }
    const std::optional<qint64>& checkedStock() const { return _stock; }
    bool stockReadable() const { return _stock.has_value(); }
    bool tracked() const { return _tracked; }
    const std::optional<QString>& lastOpnameAt() const { return _lastOpnameAt; }

private:
    ProductRow _product;
    std::optional<qint64> _stock;
    bool _tracked;
    std::optional<QString> _lastOpnameAt;
};

} // namespace varnoq
