#pragma once

#include <QString>
#include <QtGlobal>

namespace varnoq {

// One received product of a goods receipt: the product and the units received.
class StockAdjustment
{
public:
    StockAdjustment(QString productId, qint64 quantity) : _productId(std::move(productId)), _quantity(quantity) {}

    const QString& productId() const { return _productId; }
    qint64 quantity() const { return _quantity; }

private:
    QString _productId;
    qint64 _quantity;
};

} // namespace varnoq
