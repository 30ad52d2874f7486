// The summary tab over a store of 500,000 sales / 1,500,000 lines: one whole
// load of "today", "last30" and a month (June 2024) through SummaryController
// against the same eight statements, in the same order, on a plain SQLite
// connection (ratio = controller / raw); a burst of 200 sales revisions
// during a "last30" load; and a checkout while a "last30" load runs.
#include "BenchSalesStore.h"
#include "PairTimer.h"
#include "RawQuery.h"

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

#include <memory>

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

// The eight statements of one load on a plain connection, in the load's order.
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

void BM_SummaryLoad(benchmark::State& state)
{
    Setup& s = setup();
    auto c = controllerFor(s, int(state.range(0)));
    RawLoad raw(s.path, c->shown());
    PairTimer timer;
    for (auto _ : state) {
        timer.dao([&] {
            c->reload();
            waitIdle(*c);
        });
        timer.raw([&] { raw.run(); });
    }
    timer.report(state);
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
