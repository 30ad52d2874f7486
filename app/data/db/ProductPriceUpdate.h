#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace varnoq {

// A new selling price (and cost price, none meaning no cost) for one
// product, given with a goods receipt. Minor units.
class ProductPriceUpdate
{
public:
    ProductPriceUpdate(QString productId, qint64 price, std::optional<qint64> cost)
        : _productId(std::move(productId)), _price(price), _cost(cost)
    {
    }

    const QString& productId() const { return _productId; }
    qint64 price() const { return _price; }
    const std::optional<qint64>& cost() const { return _cost; }

private:
    QString _productId;
    qint64 _price;
    std::optional<qint64> _cost;
};

} // namespace varnoq
