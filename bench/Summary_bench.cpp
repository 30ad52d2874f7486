// The summary tab over a store of 500,000 sales / 1,500,000 lines:
// - BM_SummaryLoad: one whole load of "today", "last30" and a month (June
//   2024) through SummaryController ("dao"), against the same one pass the
//   load makes (the voids, the window's sales, their lines' rowids, the lines
//   in runs of near rowids, their products, then the previous window's sales)
//   on a plain SQLite connection with the store connection's settings, every
//   column read, the figures not computed ("raw"; ratio = controller / raw);
//   and against the eight per-figure statements the load used to send, in
//   their order ("statements_us", ratio_statements). Target: each load within
//   300 ms (load_ms, an absolute figure: note the machine's load with it);
// - a burst of 200 sales revisions during a "last30" load;
// - a checkout while a "last30" load runs.
#include "BenchSalesStore.h"
#include "PairTimer.h"
#include "RawQuery.h"
#include "RawStatement.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "core/BusinessMode.h"
#include "core/LocalDays.h"
#include "core/ManualClock.h"
#include "data/db/PosDao.h"
#include "data/db/ReportingDao.h"
#include "features/shell/ShellTimers.h"
#include "features/summary/SummaryController.h"
#include "features/summary/SummaryPeriod.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace varnoq;
using namespace varnoq::bench;

namespace {

struct Setup {
    Setup(const QString& file, PosDatabase db, std::shared_ptr<ManualClock> c)
        : path(file), database(std::move(db)), clock(std::move(c)), dao(database, clock, QStringLiteral("bench"))
    {
        container.supply(activeDatabaseProvider, database);
        container.supply(daoProvider, dao);
        container.supply(canViewProfitProvider, true);
        container.supply(businessModeProvider, BusinessMode::fnb);
        container.supply(salesRevisionProvider, AsyncValue<SalesRevision>::data(SalesRevision{}));
        container.supply(incomingBatchesProvider, AsyncValue<std::vector<IncomingBatch>>::data({}));
        container.supply(opnameSessionsProvider, AsyncValue<std::vector<OpnameSession>>::data({}));
        container.set(activeShellTabProvider, 3);
    }
    QString path;
    PosDatabase database;
    std::shared_ptr<ManualClock> clock;
    PosDao dao;
    QtShellTimers timers;
    Container container;
};

Setup& setup()
{
    ensureApplication("Summary_bench");
    static Setup* instance = [] {
        // A copy of the shared store, since the checkout benchmark writes.
        const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("varnoq_bench_summary.db"));
        QFile::remove(path);
        QFile::copy(BenchSalesStore::path(), path);
        PosDatabase database(Database::open(path));
        database.run([](Connection&) {}).waitForFinished();
        return new Setup(path, database, std::make_shared<ManualClock>(BenchSalesStore::now().toUTC()));
    }();
    return *instance;
}

void waitIdle(SummaryController& c)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!c.busy())
            loop.quit();
    });
    poll.start(0);
    if (c.busy())
        loop.exec();
}

// The controller showing the period of the benchmark's argument:
// 0 today, 1 last30, 2 June 2024.
std::unique_ptr<SummaryController> controllerFor(Setup& s, int period)
{
    auto c = std::make_unique<SummaryController>(s.container, s.timers, *s.clock);
    waitIdle(*c);
    if (period == 1)
        c->selectRange(int(SalesRange::last30));
    else if (period == 2)
        c->pickMonth(2024, 6);
    waitIdle(*c);
    return c;
}

// The eight per-figure statements a load used to send, in their order, on a
// plain connection with the store connection's settings.
struct RawLoad {
    explicit RawLoad(const QString& path, const SummaryPeriod& p)
        : rangeSales(path, ReportingDao::_rangeSalesSql())
        , itemsSold(path, ReportingDao::_itemsSoldSql())
        , profit(path, ReportingDao::_salesProfitSql())
        , top(path, ReportingDao::_topProductsSql())
        , categories(path, ReportingDao::_revenueByCategorySql())
        , leakage(path, ReportingDao::_leakageSql())
        , staff(path, ReportingDao::_salesByStaffSql())
    {
        from = PosDao::isoUtc(p.start);
        to = PosDao::isoUtc(p.end);
        bounds = ReportingDao::_bucketBounds(p.start, p.end, p.bucket());
        const TimeWindow previous = previousWindow(p.start, p.end);
        previousBounds = ReportingDao::_bucketBounds(previous.start, previous.end, p.bucket());
    }
    void run()
    {
        rangeSales.run({bounds});
        itemsSold.run({from, to});
        profit.run({from, to});
        top.run({from, to, 21});
        categories.run({from, to});
        rangeSales.run({previousBounds});
        leakage.run({from, to});
        staff.run({from, to});
    }
    RawQuery rangeSales, itemsSold, profit, top, categories, leakage, staff;
    QString from, to, bounds, previousBounds;
};

// One statement of the one pass, prepared once on the plain connection.
class RawStep
{
public:
    RawStep(sqlite3* db, const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        if (prepareRaw(db, &_stmt, text.constData(), int(text.size())) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~RawStep() { sqlite3_finalize(_stmt); }
    RawStep(const RawStep&) = delete;
    RawStep& operator=(const RawStep&) = delete;

    RawStep& text(int i, const QByteArray& v)
    {
        sqlite3_bind_text(_stmt, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    RawStep& integer(int i, qint64 v)
    {
        sqlite3_bind_int64(_stmt, i, v);
        return *this;
    }
    // Steps every row, each handed to row(stmt), then resets.
    template <class Row>
    void each(Row row)
    {
        while (sqlite3_step(_stmt) == SQLITE_ROW)
            row(_stmt);
        sqlite3_reset(_stmt);
    }

private:
    sqlite3_stmt* _stmt = nullptr;
};

QByteArray columnBytes(sqlite3_stmt* s, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return QByteArray(text ? text : "", sqlite3_column_bytes(s, column));
}

// A JSON array of the texts (ids hold no character JSON escapes).
QByteArray jsonArray(const std::vector<QByteArray>& texts)
{
    QByteArray json = "[";
    for (const QByteArray& t : texts) {
        if (json.size() > 1)
            json += ',';
        json += '"' + t + '"';
    }
    return json + ']';
}

// The one pass of a load on a plain connection with the store connection's
// settings, in the load's order; every column read, nothing computed.
class RawOnePass
{
public:
    RawOnePass(const QString& path, const SummaryPeriod& p)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &_db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_busy_timeout(_db, 10000);
        useStoreSettings(_db);
        _voided = std::make_unique<RawStep>(_db, ReportingDao::_voidedSalesSql());
        _sales = std::make_unique<RawStep>(_db, ReportingDao::_periodSalesSql());
        _lineRowids = std::make_unique<RawStep>(_db, ReportingDao::_periodLineRowidsSql());
        _lines = std::make_unique<RawStep>(_db, ReportingDao::_periodLinesSql());
        _products = std::make_unique<RawStep>(_db, ReportingDao::_periodProductsSql());
        _from = PosDao::isoUtc(p.start).toUtf8();
        _to = PosDao::isoUtc(p.end).toUtf8();
        const TimeWindow previous = previousWindow(p.start, p.end);
        _previousFrom = PosDao::isoUtc(previous.start).toUtf8();
        _previousTo = PosDao::isoUtc(previous.end).toUtf8();
    }
    ~RawOnePass()
    {
        _voided.reset();
        _sales.reset();
        _lineRowids.reset();
        _lines.reset();
        _products.reset();
        sqlite3_close(_db);
    }

    // The number of lines read.
    size_t run()
    {
        sqlite3_exec(_db, "BEGIN", nullptr, nullptr, nullptr);
        std::vector<QByteArray> ids = windowSales(_from, _to);
        std::sort(ids.begin(), ids.end());
        std::vector<qint64> rowids;
        _lineRowids->text(1, jsonArray(ids)).each([&](sqlite3_stmt* s) { rowids.push_back(sqlite3_column_int64(s, 1)); });
        std::sort(rowids.begin(), rowids.end());
        std::vector<QByteArray> productIds;
        size_t lines = 0;
        constexpr qint64 kLargestGap = 64;
        for (size_t next = 0; next < rowids.size();) {
            size_t last = next;
            while (last + 1 < rowids.size() && rowids[last + 1] - rowids[last] <= kLargestGap)
                ++last;
            _lines->integer(1, rowids[next]).integer(2, rowids[last]).each([&](sqlite3_stmt* s) {
                ++lines;
                benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
                benchmark::DoNotOptimize(sqlite3_column_int64(s, 1));
                productIds.push_back(columnBytes(s, 2));
                benchmark::DoNotOptimize(sqlite3_column_text(s, 3));
                for (int c = 4; c < 7; ++c)
                    benchmark::DoNotOptimize(sqlite3_column_int64(s, c));
            });
            next = last + 1;
        }
        std::sort(productIds.begin(), productIds.end());
        productIds.erase(std::unique(productIds.begin(), productIds.end()), productIds.end());
        _products->text(1, jsonArray(productIds)).each([](sqlite3_stmt* s) {
            for (int c = 0; c < 4; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        });
        windowSales(_previousFrom, _previousTo);
        sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
        return lines;
    }

private:
    // The voids, then the window's sales; their ids.
    std::vector<QByteArray> windowSales(const QByteArray& from, const QByteArray& to)
    {
        std::vector<QByteArray> voided;
        _voided->each([&](sqlite3_stmt* s) { voided.push_back(columnBytes(s, 0)); });
        std::vector<QByteArray> ids;
        _sales->text(1, from).text(2, to).each([&](sqlite3_stmt* s) {
            ids.push_back(columnBytes(s, 0));
            for (int c = 1; c < 9; ++c) {
                if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(s, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_int64(s, c));
            }
        });
        return ids;
    }

    sqlite3* _db = nullptr;
    std::unique_ptr<RawStep> _voided, _sales, _lineRowids, _lines, _products;
    QByteArray _from, _to, _previousFrom, _previousTo;
};

void BM_SummaryLoad(benchmark::State& state)
{
    Setup& s = setup();
    auto c = controllerFor(s, int(state.range(0)));
    RawOnePass raw(s.path, c->shown());
    RawLoad statements(s.path, c->shown());
    PairTimer timer;
    std::chrono::nanoseconds statementsTime{0};
    size_t lines = 0;
    for (auto _ : state) {
        timer.dao([&] {
            c->reload();
            waitIdle(*c);
        });
        timer.raw([&] { lines = raw.run(); });
        const auto t0 = std::chrono::steady_clock::now();
        statements.run();
        statementsTime += std::chrono::steady_clock::now() - t0;
    }
    timer.report(state);
    const double statementsUs =
        std::chrono::duration<double, std::micro>(statementsTime).count() / double(state.iterations());
    state.counters["load_ms"] = state.counters["dao_us"] / 1000.0;
    state.counters["statements_us"] = statementsUs;
    state.counters["ratio_statements"] = state.counters["dao_us"] / statementsUs;
    state.counters["lines"] = double(lines);
    state.counters["sales"] = double(c->rangeSales()->count);
    state.counters["queries_per_load"] = double(c->queriesSent()) / double(c->loadSeq());
}
BENCHMARK(BM_SummaryLoad)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"period"})->Unit(benchmark::kMillisecond);

// 200 sales revisions arrive while a "last30" load runs: queries sent and the
// time until the latest figures stand, against one load alone.
void BM_SummaryRevisionBurst(benchmark::State& state)
{
    Setup& s = setup();
    auto c = controllerFor(s, 1);
    PairTimer timer;
    qint64 revision = 0;
    int queries = 0;
    for (auto _ : state) {
        timer.dao([&] {
            const int before = c->queriesSent();
            c->reload();
            for (int i = 0; i < 200; ++i)
                s.container.set(salesRevisionProvider, AsyncValue<SalesRevision>::data(SalesRevision{++revision, {}, 0}));
            waitIdle(*c);
            queries += c->queriesSent() - before;
        });
        timer.raw([&] {
            c->reload();
            waitIdle(*c);
        });
    }
    timer.report(state);
    state.counters["queries_per_burst"] = double(queries) / double(state.iterations());
}
BENCHMARK(BM_SummaryRevisionBurst)->Unit(benchmark::kMillisecond);

// A checkout while a "last30" load runs ("dao") against an idle store ("raw").
void BM_CheckoutDuringLoad(benchmark::State& state)
{
    Setup& s = setup();
    auto c = controllerFor(s, 1);
    const std::vector<CartLine> lines{CartLine(QStringLiteral("prod-7"), QStringLiteral("Produk"), 10000, 1)};
    PairTimer timer;
    const auto checkout = [&] {
        QFuture<QString> f = s.dao.checkout(0, lines, QStringLiteral("cash"), 10000, std::nullopt, QStringLiteral("Ani"));
        f.waitForFinished();
    };
    for (auto _ : state) {
        c->reload();
        timer.dao(checkout);
        waitIdle(*c);
        timer.raw(checkout);
    }
    timer.report(state);
}
BENCHMARK(BM_CheckoutDuringLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
