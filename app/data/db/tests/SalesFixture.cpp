/*
 * Turns plain structs into rows for tests that need a sales history. Each writer queues a closure
 * on `_db` and waits for it, so the rows are there when the call returns and the next statement of
 * the test can read them. The closures capture by value, so they hold their own copies of the
 * arguments.
 */
#include "data/db/tests/SalesFixture.h"

namespace varnoq::testing {

void SalesFixture::addSale(const FixtureSale& sale, const std::vector<FixtureLine>& lines, bool addTax)
{
    qint64 subtotal = 0;
    for (const auto& line : lines)
        subtotal += line.price * line.quantity;
    // Lines of 2 x 5000 and 1 x 3000 with discount 1000 and taxMinor 1200 give 13200 with addTax
    // and 12000 without; taxMinor is stored as 1200 either way.
    const qint64 total = subtotal - sale.discount + (addTax ? sale.taxMinor : 0);
    // One transaction, so a failing line insert leaves no sale without its lines.
    await(_db.transaction([=](Connection& c) {
        c.insert(SalesTable(), SalesCompanion::insert(sale.id, sale.createdAt, total, sale.method, total, sale.staffName)
                                   .withDiscount(sale.discount)
                                   .withTaxMinor(sale.taxMinor)
                                   .withStaffId(Field<QString>(sale.staffId))
                                   .withOrderType(sale.orderType)
                                   .withSynced(sale.synced));
        // Numbered from 0 in the order of the vector.
        qint64 lineNo = 0;
        for (const auto& line : lines) {
            c.insert(SaleItemsTable(), SaleItemsCompanion::insert(sale.id, lineNo++, line.productId, line.name,
                                                                  line.price, line.quantity)
                                           .withCostPrice(Field<qint64>(line.costPrice)));
        }
    }));
}

void SalesFixture::addVoid(const QString& saleId, const QString& at, bool synced, const QString& voidId,
                           const QString& reason)
{
    // The default id depends on the sale alone, so a second void of the same sale needs its own
    // voidId.
    const QString id = voidId.isEmpty() ? QStringLiteral("void:") + saleId : voidId;
    await(_db.run([=](Connection& c) {
        c.insert(SaleVoidsTable(), SaleVoidsCompanion::insert(id, saleId, reason, at).withSynced(synced));
    }));
}

void SalesFixture::addCategory(const QString& id, const QString& name, bool active)
{
    await(_db.run([=](Connection& c) {
        c.insert(CategoriesTable(), CategoriesCompanion::insert(id, name, QStringLiteral("0000000000001-00000-00000000"))
                                        .withActive(active));
    }));
}

// The product must have been added before: an UPDATE that matches no row changes nothing and
// reports no error.
void SalesFixture::setCategory(const QString& productId, const QString& categoryId)
{
    await(_db.run([=](Connection& c) {
        c.execute(QStringLiteral("UPDATE products SET category_id = ? WHERE id = ?"), {categoryId, productId});
    }));
}

QString SalesFixture::localUtc(int year, int month, int day, int hour, int minute, int second)
{
    // In a UTC+7 zone, 10:00 on 15 March becomes 03:00 UTC on the same day.
    return PosDao::isoUtc(QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime));
}

} // namespace varnoq::testing
