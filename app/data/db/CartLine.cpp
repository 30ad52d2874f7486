/*
 * Keeps the four values as given, without range checks, and recognises custom lines by a
 * case-sensitive prefix of the product id.
 */
#include "data/db/CartLine.h"

namespace varnoq {

CartLine::CartLine(QString productId, QString name, qint64 price, qint64 quantity)
    : _productId(std::move(productId)), _name(std::move(name)), _price(price), _quantity(quantity)
{
}

bool CartLine::isCustom() const
{
    return _productId.startsWith(QStringLiteral("custom:"));
}

CartLine CartLine::copyWith(qint64 quantity) const
{
    return CartLine(_productId, _name, _price, quantity);
}

} // namespace varnoq
