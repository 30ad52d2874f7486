#pragma once

#include "core/receipt/ReceiptLogo.h"
#include "data/db/SaleView.h"
#include "data/db/schema/SaleItemRow.h"
#include "data/db/schema/StoreProfileRow.h"

#include <QList>
#include <QString>

#include <optional>

namespace varnoq {

class AppLocalizations;

// Everything needed to print one sale: the sale, its lines by line number,
// the store profile, the paper width (32 or 48 characters) and the logo
// raster. Built by loadSaleReceipt; immutable.
class SaleReceipt
{
public:
    SaleReceipt(SaleView sale, QList<SaleItemRow> items, StoreProfileRow profile, int columns,
                std::optional<ReceiptLogo> logo);

    const SaleView& sale() const { return _sale; }
    const QList<SaleItemRow>& items() const { return _items; }
    const StoreProfileRow& profile() const { return _profile; }
    int columns() const { return _columns; }
    const std::optional<ReceiptLogo>& logo() const { return _logo; }

    // The receipt text, lines joined by "\n"; a voided sale carries its mark.
    QString text(const AppLocalizations& strings) const;

private:
    SaleView _sale;
    QList<SaleItemRow> _items;
    StoreProfileRow _profile;
    int _columns;
    std::optional<ReceiptLogo> _logo;
};

} // namespace varnoq
