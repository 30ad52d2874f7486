#pragma once

#include "data/db/SaleView.h"
#include "data/db/schema/SaleItemRow.h"
#include "data/db/schema/StoreProfileRow.h"

#include <QList>

namespace varnoq {

class AppLocalizations;

// The receipt the receipt page previews and test-prints: a sale and its
// lines in line order.
struct ReceiptSample {
    SaleView sale;
    QList<SaleItemRow> items;
};

// The made-up sale of a store that has none yet: three lines (two sachets
// of coffee, a water, a biscuit), the profile's tax, cash, served by Andi.
ReceiptSample dummyReceiptSample(const AppLocalizations& strings, const StoreProfileRow& profile, const QString& now);

} // namespace varnoq
