#pragma once

#include <QString>
#include <QtGlobal>

namespace varnoq {

// One line handed to PosDao::checkout: a catalogue product id (or
// "custom:" + a new id for a line outside the catalogue), the name recorded
// on the line, the unit price in minor units and the quantity.
class CartLine
{
public:
    CartLine(QString productId, QString name, qint64 price, qint64 quantity);

    const QString& productId() const { return _productId; }
    const QString& name() const { return _name; }
    qint64 price() const { return _price; }
    qint64 quantity() const { return _quantity; }

    // True for a line that is not in the catalogue.
    bool isCustom() const;
    // The same line with another quantity.
    CartLine copyWith(qint64 quantity) const;

    friend bool operator==(const CartLine&, const CartLine&) = default;

private:
    QString _productId;
    QString _name;
    qint64 _price;
    qint64 _quantity;
};

} // namespace varnoq
