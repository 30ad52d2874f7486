/*
 * Builds a sample sale purely in memory, from three fixed lines priced in rupiah, converted to the
 * profile's currency and taxed by its settings. It writes nothing to the database.
 */
#include "features/settings/ReceiptSample.h"

#include "core/MoneyFormat.h"
#include "core/Tax.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

namespace {

// A rupiah figure in the currency's minor units: unchanged without decimals,
// else divided by ten, halves away from zero.
qint64 minorOf(qint64 rupiah, const QString& currency)
{
    if (minorUnitsOf(currency) == 0)
        return rupiah;
    // Integer division truncates toward zero, so 5 is added away from zero first: 25 gives 30 / 10
    // = 3, and -25 gives -30 / 10 = -3.
    return (rupiah + (rupiah >= 0 ? 5 : -5)) / 10;
}

} // namespace

ReceiptSample dummyReceiptSample(const AppLocalizations& strings, const StoreProfileRow& profile, const QString& now)
{
    const QString saleId = QStringLiteral("contoh-0001");
    const struct {
        QString name;
        qint64 quantity;
        qint64 rupiah;
    } lines[] = {
        {strings.setSampleItem1(), 2, 3000},
        {strings.setSampleItem2(), 1, 4000},
        {strings.setSampleItem3(), 1, 10000},
    };
    QList<SaleItemRow> items;
    qint64 subtotal = 0;
    qint64 count = 0;
    for (int i = 0; i < 3; ++i) {
        SaleItemRow item;
        item.saleId = saleId;
        item.lineNo = i;
        item.productId = QStringLiteral("contoh:%1").arg(i + 1);
        item.name = lines[i].name;
        item.quantity = lines[i].quantity;
        item.price = minorOf(lines[i].rupiah, profile.currency);
        // Each price is converted before it is summed, so the subtotal matches the printed lines.
        // Without decimals it is 2 × 3000 + 4000 + 10000 = 20000, with a count of 4.
        subtotal += item.price * item.quantity;
        count += item.quantity;
        items.append(item);
    }
    SaleRow sale;
    sale.id = saleId;
    sale.createdAt = now;
    // Total and tax come from the same subtotal, rate and inclusive flag, and must stay in step.
    sale.total = dueFor(subtotal, profile.taxRateBp, profile.taxInclusive);
    sale.discount = 0;
    sale.method = QStringLiteral("cash");
    sale.paid = sale.total;
    sale.orderType = QStringLiteral("dine_in");
    sale.taxRateBp = profile.taxRateBp;
    sale.taxInclusive = profile.taxInclusive;
    sale.taxMinor = taxFor(subtotal, profile.taxRateBp, profile.taxInclusive);
    sale.staffName = strings.setSampleStaff();
    sale.synced = false;
    return ReceiptSample{SaleView(sale, false, std::nullopt, std::nullopt, count), items};
}

} // namespace varnoq
