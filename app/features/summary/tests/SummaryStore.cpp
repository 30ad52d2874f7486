/*
 * Builds a real store in a temporary directory for tests: a database file, the DAO over it, and a
 * container that supplies both along with fixed settings. Rows arrive either through the DAO or as
 * plain SQL run as jobs on the database, and the helpers that write them block until the write has
 * finished, so the next statement can rely on it. The DAO and the controllers share one manual
 * clock, which is moved for a sale and then put back. Controllers are waited for with the event
 * loop running, because their results come back as events on the test's thread.
 */
#include "SummaryStore.h"

#include "container/Providers.h"
#include "core/BusinessMode.h"
#include "data/db/OpnameCount.h"
#include "data/db/StockAdjustment.h"
#include "data/db/engine/Connection.h"

#include <QCoreApplication>

namespace varnoq::testing {

WorkerHold::WorkerHold(const PosDatabase& db) : _state(std::make_shared<State>())
{
    // The job captures its own share of the state instead of this object, so the mutex and the
    // condition variable live as long as the job that waits on them.
    _job = db.run([state = _state](Connection&) {
        std::unique_lock lock(state->mutex);
        // The predicate covers a release() that comes before the job has started: open is then
        // already true and the wait returns at once. It also ignores spurious wake-ups.
        state->cv.wait(lock, [&] { return state->open; });
    });
}

WorkerHold::~WorkerHold()
{
    // Releasing has to come first, or the wait below would never end, since the job finishes only
    // once open is true. A second release after an explicit one does no harm.
    release();
    _job.waitForFinished();
}

void WorkerHold::release()
{
    {
        // The flag changes under the mutex, so the job cannot see it false and then miss the
        // notification before it starts to sleep.
        std::lock_guard lock(_state->mutex);
        _state->open = true;
    }
    _state->cv.notify_all();
}

// The order of the members matters here: _zone comes first because local() works in the process's
// local time, and _dir must exist before the file is opened in it. With the default zone, 10:00 is
// stored in the clock as 03:00 UTC.
SummaryStore::SummaryStore(const char* zone)
    : _zone(zone)
    , _clock(std::make_shared<ManualClock>(local(2024, 3, 15, 10, 0).toUTC()))
    , _db(Database::open(_dir.filePath(QStringLiteral("store.db"))))
    , _dao(_db, _clock, QStringLiteral("till-test"))
{
    _dao.ensureProfile().waitForFinished();
    _container.supply(activeDatabaseProvider, _db);
    _container.supply(daoProvider, _dao);
    _container.supply(canViewProfitProvider, true);
    _container.supply(businessModeProvider, BusinessMode::retail);
    _container.set(activeShellTabProvider, 3);
}

SummaryStore::~SummaryStore()
{
    // Lets outstanding work and queued events run while the members they may use still exist. The
    // database is then closed before _dir removes the directory that holds its file.
    pump();
    _db.close().waitForFinished();
}

QDateTime SummaryStore::local(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

void SummaryStore::setNow(const QDateTime& localTime)
{
    _clock->set(localTime.toUTC());
}

void SummaryStore::execute(const QString& sql)
{
    _db.run([sql](Connection& c) { c.execute(sql); }).waitForFinished();
}

void SummaryStore::insertSalesPast64Bits()
{
    // One amount of 5e18 fits in a signed 64-bit integer, whose maximum is about 9.22e18, but the
    // sum of two is 1e19 and does not. It therefore takes both rows to pass the limit.
    for (int i = 0; i < 2; ++i) {
        const QString id = QStringLiteral("old%1").arg(i);
        execute(QStringLiteral("INSERT INTO sales (id, created_at, total, method, paid, staff_name, tax_minor)"
                               " VALUES ('%1', '%2', 5000000000000000000, 'cash', 5000000000000000000, 'Ani', 0)")
                    .arg(id, PosDao::isoUtc(local(2024, 3, 15, 9, 10 + i))));
        // The price is 1, so the line's amount is 5e18 as well and agrees with the total of its
        // sale.
        execute(QStringLiteral("INSERT INTO sale_items (sale_id, line_no, product_id, name, price, quantity)"
                               " VALUES ('%1', 0, 'custom:1', 'Lama', 1, 5000000000000000000)")
                    .arg(id));
    }
}

void SummaryStore::addCategory(const QString& id, const QString& name)
{
    _db.run([=](Connection& c) {
           c.execute(QStringLiteral("INSERT INTO categories (id, name, hlc) VALUES (?, ?, '0000000000001-00000-00000000')"),
                     {id, name});
       })
        .waitForFinished();
}

void SummaryStore::addProduct(const QString& id, const QString& name, qint64 price, std::optional<qint64> cost,
                              std::optional<QString> category, bool tracked)
{
    _db.run([=](Connection& c) {
           c.execute(QStringLiteral("INSERT INTO products (id, name, price, cost_price, category_id, tracked, hlc)"
                                    " VALUES (?, ?, ?, ?, ?, ?, '0000000000001-00000-00000000')"),
                     {id, name, price, cost, category, tracked});
       })
        .waitForFinished();
}

QString SummaryStore::sell(const QDateTime& localTime, const std::vector<CartLine>& lines, const QString& method,
                           qint64 discount, const QString& staff, const QString& orderType)
{
    // The DAO holds this same clock, so it shows the sale's time only during the checkout. It is
    // put back after the future has finished, not before, as the job could otherwise still read
    // the wrong time.
    const QDateTime before = _clock->now();
    _clock->set(localTime.toUTC());
    qint64 total = 0;
    for (const CartLine& l : lines)
        total += l.price() * l.quantity();
    // The amount paid is exactly what is due: 10,000 with a discount of 1,000 pays 9,000. The
    // staff id is made from the name, so "Budi" becomes "st-Budi", and an empty name gives no id.
    QFuture<QString> f = _dao.checkout(discount, lines, method, total - discount,
                                       staff.isEmpty() ? std::nullopt : std::optional<QString>(QStringLiteral("st-") + staff),
                                       staff, {.orderType = orderType});
    f.waitForFinished();
    _clock->set(before);
    return f.result();
}

void SummaryStore::voidSale(const QString& saleId)
{
    _dao.voidSale(saleId, QStringLiteral("Salah input")).waitForFinished();
}

void SummaryStore::fillTwoPeriods()
{
    addCategory(QStringLiteral("minuman"), QStringLiteral("Minuman"));
    addProduct(QStringLiteral("kopi"), QStringLiteral("Kopi"), 10000, 6000, QStringLiteral("minuman"), true);
    addProduct(QStringLiteral("roti"), QStringLiteral("Roti"), 5000);
    addProduct(QStringLiteral("teh"), QStringLiteral("Teh"), 3000, 1000, QStringLiteral("minuman"));
    // Lines of one unit each, from which copyWith(n) makes n units: two kopi and one roti come to
    // 2 x 10,000 + 5,000 = 25,000.
    const CartLine kopi(QStringLiteral("kopi"), QStringLiteral("Kopi"), 10000, 1);
    const CartLine roti(QStringLiteral("roti"), QStringLiteral("Roti"), 5000, 1);
    const CartLine teh(QStringLiteral("teh"), QStringLiteral("Teh"), 3000, 1);

    // The 12 units received cover the five kopi sold below (1 + 1 + 2 + 1).
    _dao.recordIncoming({StockAdjustment(QStringLiteral("kopi"), 12)}, QString(), QStringLiteral("Pemasok"))
        .waitForFinished();

    // Yesterday: 20,000 in two sales.
    sell(local(2024, 3, 14, 14, 0), {kopi}, QStringLiteral("cash"));
    sell(local(2024, 3, 14, 15, 30), {kopi}, QStringLiteral("qris"), 0, QStringLiteral("Budi"));
    // Today: 25,000 + 9,000 live, one voided.
    sell(local(2024, 3, 15, 9, 5), {kopi.copyWith(2), roti}, QStringLiteral("cash"));
    sell(local(2024, 3, 15, 9, 40), {kopi}, QStringLiteral("qris"), 1000, QStringLiteral("Budi"), QStringLiteral("takeaway"));
    // Three teh at 3,000 make 9,000, which must stay out of today's live total of 34,000. At 08:15
    // it is also the day's earliest sale, though it is recorded last.
    const QString voided = sell(local(2024, 3, 15, 8, 15), {teh.copyWith(3)}, QStringLiteral("cash"));
    voidSale(voided);

    // sell() has restored the clock each time, so this count runs at the fixture's current time
    // and not at that of the last sale.
    _dao.recordOpname({OpnameCount(QStringLiteral("kopi"), 4, -4)}, QString()).waitForFinished();
}

std::unique_ptr<SummaryController> SummaryStore::makeController()
{
    auto c = std::make_unique<SummaryController>(_container, _timers, *_clock);
    settled(*c);
    pump();
    return c;
}

bool SummaryStore::settled(SummaryController& c, int timeoutMs)
{
    const bool done = QTest::qWaitFor([&] { return !c.busy(); }, timeoutMs);
    pump();
    // The events run by pump() can start another load, so busy() is asked again. False means a
    // timeout or a load that is running once more.
    return done && !c.busy();
}

void SummaryStore::pump()
{
    // Twice: a live query's rows may set off one more read.
    for (int round = 0; round < 2; ++round) {
        // Waits by processing events instead of blocking, so calls queued to this thread can run
        // in the meantime.
        QFuture<void> settled = _db.connection()->settled();
        (void)QTest::qWaitFor([&] { return settled.isFinished(); }, 30000);
        // A marker queued behind the events already posted to this thread: once it has run, so
        // have they. The flag is shared so that a marker delivered after the timeout still writes
        // to live memory.
        auto reached = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
        (void)QTest::qWaitFor([&] { return *reached; }, 30000);
    }
}

} // namespace varnoq::testing
