/*
 * Keeps one sale with its void details and item count as handed in, and cuts the receipt number
 * from the sale id on each call.
 */
#include "data/db/SaleView.h"

namespace varnoq {

SaleView::SaleView(SaleRow sale, bool voided, std::optional<QString> voidReason, std::optional<QString> voidAt,
                   std::optional<qint64> itemCount)
    : _sale(std::move(sale)), _voided(voided), _voidReason(std::move(voidReason)), _voidAt(std::move(voidAt)),
      _itemCount(itemCount)
{
}

QString SaleView::receiptNo() const
{
    // "ab12-cd" gives "AB12"; an id that starts with a dash gives an empty text.
    const qsizetype dash = _sale.id.indexOf(u'-');
    return (dash < 0 ? _sale.id : _sale.id.left(dash)).toUpper();
}

} // namespace varnoq
