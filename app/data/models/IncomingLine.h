#pragma once

#include <QString>
#include <QtGlobal>

namespace varnoq {

// One received product of a goods receipt: its current name (the product id
// when the product no longer exists) and the units received.
class IncomingLine {
public:
    IncomingLine(QString productName, qint64 quantity)
        : _productName(std::move(productName))
        , _quantity(quantity)
    {
    }

    const QString& productName() const { return _productName; }
    qint64 quantity() const { return _quantity; }

private:
    QString _productName;
    qint64 _quantity;
};

} // namespace varnoq
