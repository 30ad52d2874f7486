#pragma once

#include "data/db/schema/ProductRow.h"

#include <QString>

#include <optional>

namespace varnoq {

// A product with its stock on hand (the sum of its movements, possibly
// negative), whether its stock is tracked, and the time of the latest stock
// count that had a line for it.
class StockedProduct
{
public:
    StockedProduct(ProductRow product, qint64 stock, bool tracked, std::optional<QString> lastOpnameAt)
        : _product(std::move(product)), _stock(stock), _tracked(tracked), _lastOpnameAt(std::move(lastOpnameAt))
    {
    }

    const ProductRow& product() const { return _product; }
    qint64 stock() const { return _stock; }
    bool tracked() const { return _tracked; }
    const std::optional<QString>& lastOpnameAt() const { return _lastOpnameAt; }

private:
    ProductRow _product;
    qint64 _stock;
    bool _tracked;
    std::optional<QString> _lastOpnameAt;
};

} // namespace varnoq
