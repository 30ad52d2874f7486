#pragma once

#include <QString>
#include <QtGlobal>

namespace varnoq {

// One counted product of a stock count: its current name (the product id when
// the product no longer exists), the units counted and the change the count
// applied to the stock (0 when the count matched).
class OpnameLine {
public:
    OpnameLine(QString productName, qint64 counted, qint64 quantity)
        : _productName(std::move(productName))
        , _counted(counted)
        , _quantity(quantity)
    {
    }

    const QString& productName() const { return _productName; }
    qint64 counted() const { return _counted; }
    qint64 quantity() const { return _quantity; }

private:
    QString _productName;
    qint64 _counted;
    qint64 _quantity;
};

} // namespace varnoq
