// Each summary report over a store of 500,000 sales / 1,500,000 lines, for
// the periods "today" and "last30": the ReportingDao call (worker round trip
// and mapping included) against the same statement with the same bound
// values on a plain SQLite connection, run in alternation. ratio = dao / raw.
#include "BenchSalesStore.h"
#include "LiveValue.h"
#include "PairTimer.h"
#include "RawQuery.h"

#include "core/SalesRangeLabels.h"
#include "data/db/PosDao.h"
#include "data/db/ReportingDao.h"

#include <QEventLoop>

using namespace varnoq;
using namespace varnoq::bench;

namespace {

struct Setup
{
    PosDatabase database;
    ReportingDao reports;
    QString path;
};

Setup& setup()
{
    ensureApplication("Reports_bench");
    static Setup instance = [] {
        const QString path = BenchSalesStore::path();
        PosDatabase database = BenchSalesStore::openSettled(path);
        return Setup{database, ReportingDao(database), path};
    }();
    return instance;
}

SalesRange rangeOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? SalesRange::today : SalesRange::last30;
}

// Waits for a future the way the application does: in the event loop,
// continuing when the worker has delivered.
template <class T>
T await(QFuture<T> future)
{
    QEventLoop loop;
    auto done = future.then(&loop, [&loop](const T&) { loop.quit(); });
    if (!future.isFinished())
        loop.exec();
    return future.result();
}

// A report taking UTC text bounds: run(from, to) through the DAO, and sql
// with params(from, to) directly.
template <class Run>
void textReport(benchmark::State& state, const QString& sql, Run run, const SqlParams& extra = {})
{
    Setup& s = setup();
    const auto window = SalesRangeLabels::window(rangeOf(state), BenchSalesStore::now());
    const QString from = PosDao::isoUtc(window.start);
    const QString to = PosDao::isoUtc(window.end);
    SqlParams params{from, to};
    params.insert(params.end(), extra.begin(), extra.end());
    RawQuery raw(s.path, sql);
    PairTimer timer;
    for (auto _ : state) {
        timer.dao([&] { benchmark::DoNotOptimize(run(s.reports, from, to)); });
        timer.raw([&] { benchmark::DoNotOptimize(raw.run(params)); });
    }
    timer.report(state);
}

void BM_RangeSales(benchmark::State& state)
{
    Setup& s = setup();
    const SalesRange range = rangeOf(state);
    const auto window = SalesRangeLabels::window(range, BenchSalesStore::now());
    const auto bucket = SalesRangeLabels::bucket(range);
    const QString bounds = ReportingDao::_bucketBounds(window.start, window.end, bucket);
    RawQuery raw(s.path, ReportingDao::_rangeSalesSql());
    PairTimer timer;
    qint64 count = 0;
    for (auto _ : state) {
        timer.dao([&] { count = await(s.reports.rangeSales(window.start, bucket, window.end)).count; });
        timer.raw([&] { benchmark::DoNotOptimize(raw.run({bounds})); });
    }
    timer.report(state);
    state.counters["sales"] = double(count);
}

void BM_ItemsSold(benchmark::State& state)
{
    textReport(state, ReportingDao::_itemsSoldSql(),
               [](const ReportingDao& r, const QString& from, const QString& to) { return await(r.itemsSold(from, to)); });
}

void BM_SalesProfit(benchmark::State& state)
{
    textReport(state, ReportingDao::_salesProfitSql(), [](const ReportingDao& r, const QString& from, const QString& to) {
        return await(r.salesProfit(from, to)).revenue;
    });
}

void BM_TopProducts(benchmark::State& state)
{
    textReport(
        state, ReportingDao::_topProductsSql(),
        [](const ReportingDao& r, const QString& from, const QString& to) {
            return await(r.topProducts(21, from, to)).size();
        },
        {21});
}

void BM_RevenueByCategory(benchmark::State& state)
{
    textReport(state, ReportingDao::_revenueByCategorySql(),
               [](const ReportingDao& r, const QString& from, const QString& to) {
                   return await(r.revenueByCategory(from, to)).size();
               });
}

void BM_Leakage(benchmark::State& state)
{
    textReport(state, ReportingDao::_leakageSql(), [](const ReportingDao& r, const QString& from, const QString& to) {
        return await(r.leakage(from, to)).voidCount;
    });
}

void BM_SalesByStaff(benchmark::State& state)
{
    textReport(state, ReportingDao::_salesByStaffSql(), [](const ReportingDao& r, const QString& from, const QString& to) {
        return await(r.salesByStaff(from, to)).size();
    });
}

// The product chart: from making the live query to its first value on this
// (the UI) thread.
void BM_ProductSalesFirstValue(benchmark::State& state)
{
    Setup& s = setup();
    const SalesRange range = rangeOf(state);
    const auto window = SalesRangeLabels::window(range, BenchSalesStore::now());
    const auto bucket = SalesRangeLabels::bucket(range);
    const QString productId = QStringLiteral("prod-7");
    const QString bounds = ReportingDao::_bucketBounds(window.start, window.end, bucket);
    RawQuery raw(s.path, ReportingDao::_productSalesSql());
    PairTimer timer;
    QEventLoop loop;
    for (auto _ : state) {
        timer.dao([&] {
            auto chart = s.reports.watchProductSales(productId, window.start, bucket, window.end);
            bench::awaitChange(*chart, loop);
        });
        timer.raw([&] { benchmark::DoNotOptimize(raw.run({bounds, productId})); });
    }
    timer.report(state);
}

#define REPORT(fn) BENCHMARK(fn)->Arg(0)->Arg(1)->ArgNames({"last30"})->Unit(benchmark::kMillisecond)
REPORT(BM_RangeSales);
REPORT(BM_ItemsSold);
REPORT(BM_SalesProfit);
REPORT(BM_TopProducts);
REPORT(BM_RevenueByCategory);
REPORT(BM_Leakage);
REPORT(BM_SalesByStaff);
REPORT(BM_ProductSalesFirstValue);

} // namespace

namespace {
// The bucket starts and bounds the DAO computes before it queries.
void BM_BucketBounds(benchmark::State& state)
{
    ensureApplication("Reports_bench");
    const SalesRange range = rangeOf(state);
    const auto window = SalesRangeLabels::window(range, BenchSalesStore::now());
    const auto bucket = SalesRangeLabels::bucket(range);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReportingDao::_bucketBounds(window.start, window.end, bucket));
}
BENCHMARK(BM_BucketBounds)->Arg(0)->Arg(1)->ArgNames({"last30"})->Unit(benchmark::kMicrosecond);

// The checked sum of the reports and the sales list (varnoq_sum) against
// SQLite's own COALESCE(SUM(x), 0) over the same sales, both on a plain
// connection: "dao" is the checked sum here. ratio = checked / built-in.
void BM_CheckedSum(benchmark::State& state)
{
    Setup& s = setup();
    const auto window = SalesRangeLabels::window(rangeOf(state), BenchSalesStore::now());
    const SqlParams params{PosDao::isoUtc(window.start), PosDao::isoUtc(window.end)};
    const QString over = QStringLiteral(" FROM sales WHERE created_at >= ? AND created_at < ?");
    RawQuery checked(s.path, QStringLiteral("SELECT varnoq_sum(total) AS a, varnoq_sum(tax_minor) AS b") + over);
    RawQuery builtIn(s.path, QStringLiteral("SELECT COALESCE(SUM(total), 0) AS a, COALESCE(SUM(tax_minor), 0) AS b") + over);
    PairTimer timer;
    for (auto _ : state) {
        timer.dao([&] { benchmark::DoNotOptimize(checked.run(params)); });
        timer.raw([&] { benchmark::DoNotOptimize(builtIn.run(params)); });
    }
    timer.report(state);
}
BENCHMARK(BM_CheckedSum)->Arg(0)->Arg(1)->ArgNames({"last30"})->Unit(benchmark::kMillisecond);

// Each report's statement through the query layer's connection and on a
// plain connection, both on the database's worker thread in one job: the
// layer's own cost without the thread hand-off.
void BM_StatementOnWorker(benchmark::State& state)
{
    Setup& s = setup();
    const SalesRange range = state.range(1) == 0 ? SalesRange::today : SalesRange::last30;
    const auto window = SalesRangeLabels::window(range, BenchSalesStore::now());
    const QString from = PosDao::isoUtc(window.start);
    const QString to = PosDao::isoUtc(window.end);
    const QString bounds = ReportingDao::_bucketBounds(window.start, window.end, SalesRangeLabels::bucket(range));
    const std::pair<QString, SqlParams> statements[] = {
        {ReportingDao::_rangeSalesSql(), {bounds}},
        {ReportingDao::_itemsSoldSql(), {from, to}},
        {ReportingDao::_salesProfitSql(), {from, to}},
        {ReportingDao::_topProductsSql(), {from, to, 21}},
        {ReportingDao::_revenueByCategorySql(), {from, to}},
        {ReportingDao::_leakageSql(), {from, to}},
        {ReportingDao::_salesByStaffSql(), {from, to}},
        {ReportingDao::_productSalesSql(), {bounds, QStringLiteral("prod-7")}},
    };
    const auto& [sql, params] = statements[state.range(0)];
    auto raw = std::make_shared<RawQuery>(s.path, sql);
    std::chrono::nanoseconds layer{0}, plain{0};
    for (auto _ : state) {
        const auto pair = await(s.database.run([sql, params, raw](Connection& c) {
            const auto a = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(c.select(sql, params));
            const auto b = std::chrono::steady_clock::now();
            raw->run(params);
            return std::make_pair(b - a, std::chrono::steady_clock::now() - b);
        }));
        layer += pair.first;
        plain += pair.second;
    }
    const double n = double(state.iterations());
    const double layerUs = std::chrono::duration<double, std::micro>(layer).count() / n;
    const double rawUs = std::chrono::duration<double, std::micro>(plain).count() / n;
    state.counters["layer_us"] = layerUs;
    state.counters["raw_us"] = rawUs;
    state.counters["ratio"] = layerUs / rawUs;
}
BENCHMARK(BM_StatementOnWorker)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}})
    ->ArgNames({"report", "last30"})
    ->Unit(benchmark::kMillisecond);

} // namespace
