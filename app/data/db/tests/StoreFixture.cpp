/*
 * Gives each test an empty in-memory store with a clock set to a known time, plus helpers that
 * write rows and read numbers back. The writers go straight to the tables, apart from the profile,
 * whose row the DAO creates first. Each helper waits for its result, so calls take effect in the
 * order they are written.
 */
#include "data/db/tests/StoreFixture.h"

namespace varnoq::testing {

// `_dao` is built from `_db` and `_clock`, so the class must declare both before it.
StoreFixture::StoreFixture()
    : _clock(std::make_shared<ManualClock>(QDateTime(QDate(2024, 3, 15), QTime(3, 0), Qt::UTC))),
      _db(Database::open(QStringLiteral(":memory:"))),
      _dao(_db, _clock, QStringLiteral("till-test"))
{
}

StoreFixture::~StoreFixture()
{
    // Waits for the close to finish before the members are destroyed.
    _db.close().waitForFinished();
}

void StoreFixture::addProduct(const QString& id, const QString& name, qint64 price, bool tracked,
                              std::optional<qint64> costPrice, std::optional<QString> barcode)
{
    await(_db.run([=](Connection& c) {
        c.insert(ProductsTable(), ProductsCompanion::insert(id, name, price, QStringLiteral("0000000000001-00000-00000000"))
                                      .withTracked(tracked)
                                      .withCostPrice(costPrice)
                                      .withBarcode(barcode));
    }));
}

void StoreFixture::addMovement(const QString& id, const QString& productId, qint64 quantity, const QString& reason)
{
    // Movements added here share one fixed time, so they cannot be told apart or ordered by it.
    await(_db.run([=](Connection& c) {
        c.insert(StockMovementsTable(),
                 StockMovementsCompanion::insert(id, productId, quantity, reason, QStringLiteral("2024-03-01T00:00:00.000Z")));
    }));
}

void StoreFixture::setProfile(const QString& businessMode, qint64 taxRateBp, bool taxInclusive)
{
    // Makes sure row 1 exists; otherwise the UPDATE would match nothing and the settings would be
    // lost silently.
    await(_dao.ensureProfile());
    await(_db.run([=](Connection& c) {
        c.execute(QStringLiteral("UPDATE store_profile SET business_mode = ?, tax_rate_bp = ?, tax_inclusive = ? WHERE id = 1"),
                  {businessMode, taxRateBp, taxInclusive});
    }));
}

// The query must return a row and name its number `n`, because the result is dereferenced without
// a check.
qint64 StoreFixture::scalar(const QString& sql, const SqlParams& params)
{
    return await(_db.run([=](Connection& c) { return c.selectOne(sql, params)->integer(u"n"); }));
}

qint64 StoreFixture::ledgerStock(const QString& productId)
{
    // SUM over no rows is NULL, which COALESCE turns into 0. Movements of 10 and -3 give 7.
    return scalar(QStringLiteral("SELECT COALESCE(SUM(quantity), 0) AS n FROM stock_movements WHERE product_id = ?"),
                  {productId});
}

std::vector<qint64> StoreFixture::tableCounts()
{
    // The counts come back in this order. A table left out here can change without a comparison of
    // two results showing it.
    static const char* const tables[] = {"meta_entries",      "local_notes",     "store_profile", "categories",
                                         "products",          "staff",           "owner_locks",   "sales",
                                         "sale_items",        "sale_voids",      "incoming_receipts",
                                         "opname_sessions",   "opname_lines",    "stock_movements", "price_changes"};
    std::vector<qint64> counts;
    for (const char* table : tables)
        counts.push_back(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(QLatin1String(table))));
    return counts;
}

} // namespace varnoq::testing
