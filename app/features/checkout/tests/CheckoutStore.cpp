/*
 * Gives checkout tests a store database to fill and query, and a latch that holds a database job
 * open on demand. The store's helpers start work through the database or the DAO and block until
 * it finishes, so calls take effect in the order a test makes them. The latch and its job share a
 * mutex, a condition variable and a flag.
 */
#include "CheckoutStore.h"

#include "data/db/schema/ProductsTable.h"

namespace varnoq::testing {

WorkerLatch::WorkerLatch(const PosDatabase& db) : _state(std::make_shared<State>())
{
    _job = db.run([state = _state](Connection&) {
        std::unique_lock lock(state->mutex);
        // The predicate covers spurious wakeups and a release that comes before the job starts
        // waiting.
        state->cv.wait(lock, [&] { return state->open; });
    });
}

WorkerLatch::~WorkerLatch()
{
    // Must come before the wait, or the job would never finish; repeating an earlier release is
    // harmless.
    release();
    _job.waitForFinished();
}

void WorkerLatch::release()
{
    {
        std::lock_guard lock(_state->mutex);
        _state->open = true;
    }
    _state->cv.notify_all();
}

CheckoutStore::CheckoutStore()
    : _clock(std::make_shared<ManualClock>(QDateTime(QDate(2024, 3, 15), QTime(3, 0), Qt::UTC))),
      _db(Database::open(_dir.filePath(QStringLiteral("store.db")))),
      _dao(_db, _clock, QStringLiteral("till-test"))
{
}

CheckoutStore::~CheckoutStore()
{
    _db.close().waitForFinished();
}

// The stock figure goes only into the returned object; the inserted row doesn't carry it.
StockedProduct CheckoutStore::addProduct(const QString& id, const QString& name, qint64 price,
                                         std::optional<QString> barcode, bool active, bool tracked, qint64 stock)
{
    _db.run([=](Connection& c) {
           c.insert(ProductsTable(),
                    ProductsCompanion::insert(id, name, price, QStringLiteral("0000000000001-00000-00000000"))
                        .withTracked(tracked)
                        .withBarcode(barcode)
                        .withActive(active));
       })
        .waitForFinished();
    ProductRow row;
    row.id = id;
    row.name = name;
    row.price = price;
    row.barcode = barcode;
    row.active = active;
    row.tracked = tracked;
    return StockedProduct(row, stock, tracked, std::nullopt);
}

void CheckoutStore::setProfile(const QString& businessMode, qint64 taxRateBp, bool taxInclusive,
                               std::optional<QString> qris)
{
    // The UPDATE below changes nothing unless row 1 already exists.
    _dao.ensureProfile().waitForFinished();
    _db.run([=](Connection& c) {
           c.execute(QStringLiteral("UPDATE store_profile SET name = 'Toko Maju', business_mode = ?, tax_rate_bp = ?,"
                                    " tax_inclusive = ?, qris = ? WHERE id = 1"),
                     {businessMode, taxRateBp, taxInclusive, qris});
       })
        .waitForFinished();
}

qint64 CheckoutStore::scalar(const QString& sql, const SqlParams& params)
{
    // The query must return a row and alias its integer column as n, as in SELECT COUNT(*) AS n.
    auto f = _db.run([=](Connection& c) { return c.selectOne(sql, params)->integer(u"n"); });
    f.waitForFinished();
    return f.result();
}

std::optional<QString> CheckoutStore::note(const QString& key)
{
    auto f = _dao.readLocal(key);
    f.waitForFinished();
    return f.result();
}

void CheckoutStore::writeNote(const QString& key, const QString& value)
{
    _dao.writeLocal(key, value).waitForFinished();
}

} // namespace varnoq::testing
