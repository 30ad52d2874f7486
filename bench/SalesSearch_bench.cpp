// The sales history search with its text index, over a copy of the store
// of 500,000 sales / 1,500,000 lines (BenchSalesStore) with 60 lines of a
// rare product added:
// - BM_IndexBuild: building the index of the whole store (total, slices,
//   longest slice);
// - BM_SearchFirstPage / BM_SearchCount: the first page (100) and the count
//   from making the live query to its first value on this thread, against
//   the statement through the index on a plain SQLite connection with the
//   companion attached and the store connection's settings (RawQuery;
//   "raw"; for texts the index does not serve, the scan statement).
//   Targets: rare texts within 16 ms and at most 2x raw; common texts'
//   first page within 16 ms. The text no sale holds (filter 0) answers in
//   well under a millisecond on both sides: its ratio is mostly the
//   worker's round trip;
// - BM_CheckoutKeptInStep: one checkout with the index kept in step by the
//   triggers against one on a copy without the index (target <= 1.2x).
//
//   build/<dir>/bench/SalesSearch_bench
#include "BenchSalesStore.h"
#include "LiveValue.h"
#include "PairTimer.h"
#include "RawQuery.h"

#include "data/db/PosDao.h"
#include "data/db/schema/SaleSearchIndex.h"
#include "varnoq_l10n/TextFold.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>

using namespace varnoq;
using namespace varnoq::bench;

namespace {

using Clock = std::chrono::steady_clock;

struct Build
{
    double seconds = 0;
    double longestSliceMs = 0;
    int slices = 0;
};

struct Setup
{
    std::shared_ptr<QTemporaryDir> dir;
    QString path;
    PosDatabase database;
    PosDao dao;
    QString receiptFragment;
    Build build;
};

void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "sqlite error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// A copy of the benchmark store with a product sold on 60 sales only.
QString copyWithRareLines(const QString& into)
{
    QFile::remove(into);
    if (!QFile::copy(BenchSalesStore::path(), into))
        throw std::runtime_error("Cannot copy the benchmark store");
    sqlite3* db = nullptr;
    sqlite3_open(into.toUtf8().constData(), &db);
    exec(db, "INSERT INTO sale_items (sale_id, line_no, product_id, name, price, quantity)"
             " SELECT id, 3, 'prod-rare', 'Kue Lapis Legit', 25000, 1 FROM sales WHERE rowid % 8333 = 17");
    sqlite3_close(db);
    return into;
}

Setup& setup()
{
    ensureApplication("SalesSearch_bench");
    static Setup instance = [] {
        auto dir = std::make_shared<QTemporaryDir>();
        const QString path = copyWithRareLines(dir->filePath(QStringLiteral("store.db")));
        PosDatabase database(Database::open(path));
        // The build, slice by slice, timed on the worker.
        const Build build = database
                                .run([](Connection& c) {
                                    const auto index = SaleSearchIndex::of(c);
                                    const auto start = Clock::now();
                                    index->rebuild(c);
                                    Build b;
                                    for (bool more = true; more;) {
                                        const auto sliceStart = Clock::now();
                                        more = index->step(c);
                                        const double ms =
                                            std::chrono::duration<double, std::milli>(Clock::now() - sliceStart).count();
                                        b.longestSliceMs = std::max(b.longestSliceMs, ms);
                                        ++b.slices;
                                    }
                                    b.seconds = std::chrono::duration<double>(Clock::now() - start).count();
                                    if (!index->ready())
                                        throw std::runtime_error("The index was not built");
                                    return b;
                                })
                                .result();
        // 8 characters of a receipt number among the oldest sales.
        const QString fragment = database
                                     .run([](Connection& c) {
                                         return c.selectOne(QStringLiteral("SELECT substr(id, 10, 8) AS f FROM sales"
                                                                           " WHERE rowid = 1234"))
                                             ->text(u"f");
                                     })
                                     .result();
        // The build leaves the copy of the companion's log into its file
        // to the worker's idle time: let it end before the timed calls.
        while (database.run([](Connection& c) { return c.hasIdleWork(); }).result())
            QThread::msleep(20);
        return Setup{dir, path, database, PosDao(database), fragment, build};
    }();
    return instance;
}

// The filters as the history screen builds them from what is typed.
SalesFilter filterOf(int n, const Setup& s)
{
    switch (n) {
    case 0: // a text no sale holds
        return {.query = QStringLiteral("zqxj")};
    case 1: // a fragment of an old receipt number
        return {.query = s.receiptFragment};
    case 2: // a product on 60 sales
        return {.query = QStringLiteral("lapis")};
    case 3: // a product name on about a quarter of the sales
        return {.query = QStringLiteral("kopi")};
    case 4: // a staff name
        return {.query = QStringLiteral("budi")};
    case 5: // the start of "Tunai": the cash method too
        return {.query = QStringLiteral("tun"), .methods = {QStringLiteral("cash")}};
    case 6: // a time of day, with the digits as an amount
        return {.query = QStringLiteral("12:30"), .totalQuery = QStringLiteral("1230"), .minuteFrom = 750,
                .minuteTo = 751};
    case 7: // an amount
        return {.query = QStringLiteral("45.000"), .totalQuery = QStringLiteral("45000")};
    case 8: // one and two characters: the scan as before
        return {.query = QStringLiteral("k")};
    default:
        return {.query = QStringLiteral("ko")};
    }
}

// The statement the DAO's answer is held against: through the index where
// the index can serve the text, else the scan.
PosDao::TextLookup rawLookupOf(const SalesFilter& filter)
{
    return SaleSearchIndex::matchOf(foldedText(filter.query.trimmed())).isEmpty() ? PosDao::TextLookup::scan
                                                                               : PosDao::TextLookup::index;
}

void BM_IndexBuild(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.build.slices);
    state.counters["build_s"] = s.build.seconds;
    state.counters["longest_slice_ms"] = s.build.longestSliceMs;
    state.counters["slices"] = s.build.slices;
    state.counters["index_mb"] = double(QFileInfo(s.path + SaleSearchIndex::fileSuffix()).size()) / 1e6;
}
BENCHMARK(BM_IndexBuild)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SearchFirstPage(benchmark::State& state)
{
    Setup& s = setup();
    const SalesFilter filter = filterOf(int(state.range(0)), s);
    const auto [sql, params] = PosDao::_salesListStatement(100, filter, rawLookupOf(filter));
    RawQuery raw(s.path, sql, s.path + SaleSearchIndex::fileSuffix());
    PairTimer timer;
    QEventLoop loop;
    size_t shown = 0;
    int rawRows = 0;
    for (auto _ : state) {
        timer.dao([&] {
            auto list = s.dao.watchSales(100, filter);
            bench::awaitChange(*list, loop);
            shown = list->value()->size();
        });
        timer.raw([&] { rawRows = raw.run(params); });
    }
    timer.report(state);
    state.counters["sales"] = double(shown);
    if (int(shown) != rawRows)
        state.SkipWithError("the page differs from the raw statement's");
}
BENCHMARK(BM_SearchFirstPage)->DenseRange(0, 9)->ArgNames({"filter"})->Unit(benchmark::kMillisecond);

void BM_SearchCount(benchmark::State& state)
{
    Setup& s = setup();
    const SalesFilter filter = filterOf(int(state.range(0)), s);
    const auto [sql, params] = PosDao::_salesCountStatement(filter, rawLookupOf(filter));
    RawQuery raw(s.path, sql, s.path + SaleSearchIndex::fileSuffix());
    PairTimer timer;
    QEventLoop loop;
    qint64 count = 0;
    for (auto _ : state) {
        timer.dao([&] {
            auto live = s.dao.watchSalesCount(filter);
            bench::awaitChange(*live, loop);
            count = *live->value();
        });
        timer.raw([&] { benchmark::DoNotOptimize(raw.run(params)); });
    }
    timer.report(state);
    state.counters["count"] = double(count);
}
BENCHMARK(BM_SearchCount)->DenseRange(0, 9)->ArgNames({"filter"})->Unit(benchmark::kMillisecond);

// Checkout on the indexed store and on a copy opened without the index, in
// alternation.
void BM_CheckoutKeptInStep(benchmark::State& state)
{
    Setup& s = setup();
    static const QString plainPath = copyWithRareLines(s.dir->filePath(QStringLiteral("plain.db")));
    PosDatabase plain(Database::open(plainPath));
    plain.connection()->setMigration(MigrationStrategy{PosDatabase::schemaVersion, {}, {}});
    const PosDao plainDao(plain);
    plain.run([](Connection&) {}).waitForFinished();

    const std::vector<CartLine> lines{CartLine(QStringLiteral("prod-1"), QStringLiteral("Teh 1"), 5000, 1),
                                      CartLine(QStringLiteral("prod-2"), QStringLiteral("Roti 2"), 7000, 2),
                                      CartLine(QStringLiteral("prod-3"), QStringLiteral("Nasi 3"), 9000, 1)};
    PairTimer timer;
    for (auto _ : state) {
        timer.dao([&] {
            s.dao.checkout(0, lines, QStringLiteral("cash"), 30000, std::nullopt, QStringLiteral("Ani")).waitForFinished();
        });
        timer.raw([&] {
            plainDao.checkout(0, lines, QStringLiteral("cash"), 30000, std::nullopt, QStringLiteral("Ani"))
                .waitForFinished();
        });
    }
    timer.report(state);
    plain.close().waitForFinished();
    // The indexed store's entries still match its sales.
    const bool inStep = s.database
                            .run([](Connection& c) {
                                return c
                                           .selectOne(QStringLiteral(
                                               "SELECT (SELECT COUNT(*) FROM search.sale_text) = (SELECT COUNT(*)"
                                               " FROM sales) AS same"))
                                           ->integer(u"same") == 1;
                            })
                            .result();
    if (!inStep)
        state.SkipWithError("the index fell out of step");
}
BENCHMARK(BM_CheckoutKeptInStep)->Unit(benchmark::kMillisecond);

// "kopi susu" typed key by key into the history search, each key replacing
// the list and count of the one before (as the screen's providers do), and
// a checkout sent right after the last key ("dao"), against a checkout on the
// idle store ("raw"). The replaced queries stop on the worker; the last ones
// run before the checkout, since it is queued after them.
void BM_CheckoutAfterTyping(benchmark::State& state)
{
    Setup& s = setup();
    const QString typed = QStringLiteral("kopi susu");
    const std::vector<CartLine> lines{CartLine(QStringLiteral("prod-1"), QStringLiteral("Teh 1"), 5000, 1)};
    const auto checkout = [&] {
        s.dao.checkout(0, lines, QStringLiteral("cash"), 5000, std::nullopt, QStringLiteral("Ani")).waitForFinished();
    };
    PairTimer timer;
    for (auto _ : state) {
        std::unique_ptr<LiveQuery<std::vector<SaleView>>> list;
        std::unique_ptr<LiveQuery<qint64>> count;
        timer.dao([&] {
            for (int n = 1; n <= typed.size(); ++n) {
                const SalesFilter filter{.query = typed.left(n)};
                list = s.dao.watchSales(100, filter);
                count = s.dao.watchSalesCount(filter);
            }
            checkout();
        });
        // Let the last list and count end before the idle checkout.
        QEventLoop loop;
        while (!list->value() || !count->value())
            loop.processEvents(QEventLoop::AllEvents, 10);
        list.reset();
        count.reset();
        s.database.connection()->settled().waitForFinished();
        timer.raw(checkout);
    }
    timer.report(state);
}
BENCHMARK(BM_CheckoutAfterTyping)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
