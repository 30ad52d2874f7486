/*
 * Keeps the loaded parts of one sale by value and builds the receipt text anew on each call; the
 * logo is not part of that text and travels separately.
 */
#include "features/history/SaleReceipt.h"

#include "core/receipt/ReceiptText.h"

namespace varnoq {

SaleReceipt::SaleReceipt(SaleView sale, QList<SaleItemRow> items, StoreProfileRow profile, int columns,
                         std::optional<ReceiptLogo> logo)
    : _sale(std::move(sale)), _items(std::move(items)), _profile(std::move(profile)), _columns(columns),
      _logo(std::move(logo))
{
}

QString SaleReceipt::text(const AppLocalizations& strings) const
{
    return buildReceiptText(_columns, _items, strings, _profile, _sale.sale(), _sale.voided());
}

} // namespace varnoq
