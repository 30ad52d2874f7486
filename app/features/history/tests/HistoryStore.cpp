/*
 * Test fixture code that stands up a real sales store with known contents, a fixed time zone and a
 * filled container. The constructor opens a second database beside the store's, seeds one product
 * and a profile, then supplies both data access objects to the container. Tests write sales
 * through the helpers, which wait for each write, and call settleLists before reading the live
 * lists. The destructor takes things down in the opposite order.
 */
#include "HistoryStore.h"

#include <ctime>

namespace varnoq::testing {

// Both members are read before the body overwrites TZ. The flag is kept because an unset TZ and an
// empty one give the same bytes but need different restoring.
ZoneScope::ZoneScope(const char* zone) : _previous(qgetenv("TZ")), _had(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

ZoneScope::~ZoneScope()
{
    if (_had)
        qputenv("TZ", _previous);
    else
        qunsetenv("TZ");
    // The C library caches the zone, so it has to be told again after TZ is put back.
    tzset();
}

HistoryStore::HistoryStore()
    : _system(SystemDatabase(Database::open(_dir.filePath(QStringLiteral("system.db"))))),
      _strings(lookupAppLocalizations(QStringLiteral("id"))), _container(std::make_unique<Container>())
{
    addProduct(QStringLiteral("p1"), QStringLiteral("Kopi susu"), 5000);
    setProfile(QStringLiteral("retail"), 0, true);
    _container->supply(daoProvider, _dao);
    _container->supply(systemDaoProvider, _system);
}

HistoryStore::~HistoryStore()
{
    // The container holds the system data access, so it goes before that database's connection is
    // closed.
    _container.reset();
    _system.database().connection()->close().waitForFinished();
}

QString HistoryStore::sellAt(const QDateTime& utc, qint64 price, qint64 quantity, const QString& method,
                             const QString& staff, const QString& item, qint64 paid)
{
    // The sale takes its time from the fixture's clock, so the clock is set before checkout runs.
    _clock->set(utc);
    const qint64 total = price * quantity;
    // A negative paid means the exact amount: price 5000 and quantity 3 give total 15000 and paid
    // 15000.
    return awaitUi(_dao.checkout(0, {CartLine(QStringLiteral("p1"), item, price, quantity)}, method,
                                 paid < 0 ? total : paid, std::nullopt, staff));
}

void HistoryStore::voidSale(const QString& id, const QString& reason)
{
    awaitUi(_dao.voidSale(id, reason));
}

void HistoryStore::insertSalePast64Bits(const QString& id, const QDateTime& utc)
{
    const QString at = PosDao::isoUtc(utc);
    awaitUi(_db.run([id, at](Connection& c) {
        // 5e18 still fits a signed 64-bit integer, whose limit is about 9.22e18, but the two
        // lines' quantities add up to 1e19, which does not.
        c.execute(QStringLiteral("INSERT INTO sales (id, created_at, total, method, paid, staff_name)"
                                 " VALUES (?, ?, 5000000000000000000, 'cash', 5000000000000000000, 'Ani')"),
                  {id, at});
        for (int line = 0; line < 2; ++line)
            c.execute(QStringLiteral("INSERT INTO sale_items (sale_id, line_no, product_id, name, price, quantity)"
                                     " VALUES (?, ?, 'custom:1', 'Lama', 1, 5000000000000000000)"),
                      {id, line});
    }));
}

void HistoryStore::settleLists()
{
    // The store's worker has run everything sent so far and re-run the live
    // lists a write made stale; their rows then reach the container through
    // the event loop.
    awaitUi(_db.connection()->settled());
    (void)QTest::qWaitFor(
        [&] {
            return !_container->read(salesListProvider).loading && !_container->read(salesCountProvider).loading
                && !_container->read(salesDayTotalsProvider).loading;
        },
        30000);
    // What the container handed on in the same turn reaches its readers.
    QCoreApplication::processEvents();
}

} // namespace varnoq::testing
