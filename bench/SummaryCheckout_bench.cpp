// A checkout while the summary loads "last30" on a store of 500,000 sales
// (BenchSalesStore): the load is the summary's, its one report of the window
// (ReportingDao::periodReport) and then, as its continuation on the UI
// thread sends it, the previous window's sales (rangeSales); the checkout
// is PosDao::checkout. The event loop turns meanwhile.
// Each benchmark runs with the load as the summary sends it (/1, read in
// parts that give way to queued jobs) and, side by side in the same run,
// read in one go as one job each (/0, as it was before).
//   - BM_CheckoutDuringLoad: each iteration times one checkout on an idle
//     store and one sent while a load runs, at a point spread over the load
//     (from its start to 80 % of a lone load's median). Counters: median
//     and 90th percentile of each, in ms, and their ratios (target: the
//     checkout during the load within 2x of the idle one, median and p90);
//     during_busy is the share of the checkouts sent while the load still
//     ran.
//   - BM_LoadAlone: one load with nothing else running (target 300 ms),
//     median and p90.
// The store is a copy, opened once its search index is built, so no idle
// work runs between the timed calls.
//
//   TMPDIR=<folder> taskset -c 2-7 build/bench/bench/SummaryCheckout_bench
#include "BenchSalesStore.h"
#include "EventLoop.h"

#include "core/LocalDays.h"
#include "core/ManualClock.h"
#include "core/SalesRangeLabels.h"
#include "data/db/PosDao.h"
#include "data/db/ReportingDao.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace varnoq;
using namespace varnoq::bench;

namespace {

struct Setup {
    Setup(PosDatabase db, std::shared_ptr<ManualClock> c)
        : database(std::move(db)), clock(std::move(c)), dao(database, clock, QStringLiteral("bench")), reports(database)
    {
    }
    PosDatabase database;
    std::shared_ptr<ManualClock> clock;
    PosDao dao;
    ReportingDao reports;
};

Setup& setup()
{
    ensureApplication("SummaryCheckout_bench");
    static Setup* instance = [] {
        // A copy of the shared store, since the checkouts write.
        const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("varnoq_bench_summary_checkout.db"));
        for (const QString& suffix : {QString(), QStringLiteral(".search"), QStringLiteral(".search-wal"),
                                      QStringLiteral(".search-shm"), QStringLiteral("-journal")})
            QFile::remove(path + suffix);
        QFile::copy(BenchSalesStore::path(), path);
        return new Setup(BenchSalesStore::openSettled(path),
                         std::make_shared<ManualClock>(BenchSalesStore::now().toUTC()));
    }();
    return *instance;
}

// The summary's "last30" load: the report, then the previous window's
// sales once the report is back on the UI thread.
class Load
{
public:
    explicit Load(Setup& s) : _s(s)
    {
        const QDateTime now = BenchSalesStore::now();
        const TimeWindow w = SalesRangeLabels::window(SalesRange::last30, now);
        _start = w.start;
        _end = w.end;
        _bucket = SalesRangeLabels::bucket(SalesRange::last30);
        _previous = previousWindow(w.start, w.end);
    }
    // inParts: as the summary sends it; else each query read in one go
    // as one job.
    void start(bool inParts)
    {
        _running = true;
        report(inParts).then(&_context, [this, inParts](const PeriodReport& report) {
            _sales = report.sales.count;
            previousSales(inParts).then(&_context, [this](const RangeSales&) { _running = false; });
        });
    }
    bool running() const { return _running; }
    qint64 sales() const { return _sales; }

private:
    QFuture<PeriodReport> report(bool inParts)
    {
        if (inParts)
            return _s.reports.periodReport(_start, _bucket, _end, 21);
        return _s.database.run([start = _start, bucket = _bucket, end = _end](Connection& c) {
            return ReportingDao::_periodReportInOneGo(c, start, bucket, end, 21);
        });
    }
    QFuture<RangeSales> previousSales(bool inParts)
    {
        if (inParts)
            return _s.reports.rangeSales(_previous.start, _bucket, _previous.end);
        return _s.database.run([previous = _previous, bucket = _bucket](Connection& c) {
            return ReportingDao::_rangeSalesInOneGo(c, previous.start, bucket, previous.end);
        });
    }

    Setup& _s;
    QObject _context;
    QDateTime _start, _end;
    std::chrono::hours _bucket{24};
    TimeWindow _previous;
    bool _running = false;
    qint64 _sales = 0;
};

void waitIdle(Setup& s, const Load& load)
{
    spinUntil([&] { return !load.running(); });
    wait(s.database.connection()->settled());
}

double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

double loadMs(Setup& s, Load& load, bool inParts)
{
    QElapsedTimer t;
    t.start();
    load.start(inParts);
    spinUntil([&] { return !load.running(); });
    const double ms = msSince(t);
    waitIdle(s, load);
    return ms;
}

double checkoutMs(Setup& s)
{
    static const std::vector<CartLine> lines{CartLine(QStringLiteral("prod-7"), QStringLiteral("Kopi 7"), 10000, 1)};
    QElapsedTimer t;
    t.start();
    wait(s.dao.checkout(0, lines, QStringLiteral("cash"), 10000, std::nullopt, QStringLiteral("Ani")));
    return msSince(t);
}

void BM_CheckoutDuringLoad(benchmark::State& state)
{
    Setup& s = setup();
    const bool inParts = state.range(0) != 0;
    Load load(s);
    waitIdle(s, load);
    std::vector<double> alone;
    for (int i = 0; i < 5; ++i)
        alone.push_back(loadMs(s, load, inParts));
    const double span = 0.8 * percentile(alone, 0.5);

    std::vector<double> idle, during;
    int busy = 0;
    int n = 0;
    for (auto _ : state) {
        waitIdle(s, load);
        idle.push_back(checkoutMs(s));
        waitIdle(s, load);

        // The load, then the checkout after the offset, the event loop
        // turning (the load sends its second query as the summary would).
        const double offset = span * double(n % 10) / 10.0;
        QElapsedTimer t;
        t.start();
        load.start(inParts);
        spinUntil([&] { return msSince(t) >= offset; });
        busy += load.running() ? 1 : 0;
        during.push_back(checkoutMs(s));
        waitIdle(s, load);
        ++n;
    }
    const double idleMedian = percentile(idle, 0.5);
    const double idleP90 = percentile(idle, 0.9);
    const double duringMedian = percentile(during, 0.5);
    const double duringP90 = percentile(during, 0.9);
    state.counters["idle_med_ms"] = idleMedian;
    state.counters["idle_p90_ms"] = idleP90;
    state.counters["during_med_ms"] = duringMedian;
    state.counters["during_p90_ms"] = duringP90;
    state.counters["ratio_med"] = duringMedian / idleMedian;
    state.counters["ratio_p90"] = duringP90 / idleP90;
    state.counters["during_busy"] = double(busy) / double(n);
    state.counters["load_med_ms"] = percentile(alone, 0.5);
}
BENCHMARK(BM_CheckoutDuringLoad)->Arg(0)->Arg(1)->ArgNames({"in_parts"})->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_LoadAlone(benchmark::State& state)
{
    Setup& s = setup();
    const bool inParts = state.range(0) != 0;
    Load load(s);
    waitIdle(s, load);
    std::vector<double> loads;
    for (auto _ : state)
        loads.push_back(loadMs(s, load, inParts));
    state.counters["load_med_ms"] = percentile(loads, 0.5);
    state.counters["load_p90_ms"] = percentile(loads, 0.9);
    state.counters["sales"] = double(load.sales());
}
BENCHMARK(BM_LoadAlone)->Arg(0)->Arg(1)->ArgNames({"in_parts"})->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
