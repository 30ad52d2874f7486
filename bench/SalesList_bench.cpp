// The first page (100 sales) of the sales history over a store of 500,000
// sales / 1,500,000 lines: from making the live query to its first value on
// this (the UI) thread, for the plain list and for search texts, against the
// same statement on a plain SQLite connection. Target: one 60 Hz frame
// (16.7 ms).
#include "BenchSalesStore.h"
#include "LiveValue.h"
#include "PairTimer.h"
#include "RawQuery.h"

#include "data/db/PosDao.h"

#include <QEventLoop>

using namespace varnoq;
using namespace varnoq::bench;

namespace {

struct Setup
{
    PosDatabase database;
    PosDao dao;
    QString path;
};

Setup& setup()
{
    ensureApplication("SalesList_bench");
    static Setup instance = [] {
        const QString path = BenchSalesStore::path();
        PosDatabase database = BenchSalesStore::openSettled(path);
        return Setup{database, PosDao(database), path};
    }();
    return instance;
}

// The filters of the history as the screen builds them from what is typed.
SalesFilter filterOf(int n)
{
    switch (n) {
    case 1: // a product name found in about a quarter of the sales
        return {.query = QStringLiteral("kopi")};
    case 2: // a staff name
        return {.query = QStringLiteral("budi")};
    case 3: // a time of day, with the digits as an amount
        return {.query = QStringLiteral("12:30"), .totalQuery = QStringLiteral("1230"), .minuteFrom = 750, .minuteTo = 751};
    case 4: // an amount
        return {.query = QStringLiteral("45.000"), .totalQuery = QStringLiteral("45000")};
    case 5: // a payment method
        return {.query = QStringLiteral("non"), .methods = {QStringLiteral("non_cash")}};
    case 6: // a text that no sale holds: every sale is read
        return {.query = QStringLiteral("zzz")};
    case 7: // a product name on one day
        return {.query = QStringLiteral("kopi"),
                .day = QDateTime(QDate(2024, 6, 30), QTime(0, 0), Qt::LocalTime),
                .from = QDateTime(QDate(2024, 6, 30), QTime(0, 0), Qt::LocalTime),
                .to = QDateTime(QDate(2024, 7, 1), QTime(0, 0), Qt::LocalTime)};
    default: // the plain list
        return {};
    }
}

void BM_FirstPage(benchmark::State& state)
{
    Setup& s = setup();
    const SalesFilter filter = filterOf(int(state.range(0)));
    const auto [sql, params] = PosDao::_salesListStatement(100, filter);
    RawQuery raw(s.path, sql);
    PairTimer timer;
    QEventLoop loop;
    size_t shown = 0;
    for (auto _ : state) {
        timer.dao([&] {
            auto list = s.dao.watchSales(100, filter);
            bench::awaitChange(*list, loop);
            shown = list->value()->size();
        });
        timer.raw([&] { benchmark::DoNotOptimize(raw.run(params)); });
    }
    timer.report(state);
    state.counters["sales"] = double(shown);
}
BENCHMARK(BM_FirstPage)->DenseRange(0, 7)->ArgNames({"filter"})->Unit(benchmark::kMillisecond);

// The count that the history shows with the list, for the same filters.
void BM_Count(benchmark::State& state)
{
    Setup& s = setup();
    const SalesFilter filter = filterOf(int(state.range(0)));
    QEventLoop loop;
    qint64 count = 0;
    for (auto _ : state) {
        auto live = s.dao.watchSalesCount(filter);
        bench::awaitChange(*live, loop);
        count = *live->value();
    }
    state.counters["count"] = double(count);
}
BENCHMARK(BM_Count)->DenseRange(0, 7)->ArgNames({"filter"})->Unit(benchmark::kMillisecond);

} // namespace
