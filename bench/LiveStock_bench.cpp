// The live stock list (PosDao::watchProductsWithStock) on a store of 100,000
// products and 200,000 five-line sales (about 1.1 million movements):
//   - BM_FirstValue/<sales>: from opening the store to the list's first
//     value (target 300 ms at 200,000 sales; flat in history: at most 1.2x
//     the same at 2,000 sales);
//   - BM_StartUp/<sales>: from opening the store to the first values of the
//     stock list, the first sales page and the sales revision;
//   - BM_ReEmitAfterCheckout: worker time of the list's run after one
//     checkout (target 16 ms), and the delay until the UI thread has it;
//   - BM_Checkout/<open>: checkout with nothing open (0) and with the stock
//     list and the search count of a text every sale holds open (1), each
//     run again after every checkout; target: at most 1.2x.
// The checkout benchmarks open their store settled (its search index built),
// so that no idle slice of the index runs between the timed checkouts.
// The stores are built once with plain SQLite into the temp folder; each
// run works on a copy.
//
//   build/bench/bench/LiveStock_bench
#include "BenchSalesStore.h"

#include "data/db/PosDao.h"
#include "data/db/ProductsWithStockSource.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>

using namespace varnoq;
using namespace varnoq::bench;

namespace {

constexpr int kProducts = 100'000;
constexpr int kLinesPerSale = 5;
using Clock = std::chrono::steady_clock;
using Products = std::vector<StockedProduct>;

QByteArray productId(int i)
{
    return "p" + QByteArray::number(i);
}

// Serves open, exec and step alike, so it accepts the success codes of all three. Anything else
// throws with the message of db, which therefore must not be closed yet.
void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// 100,000 tracked products with opening stock, some counted; `sales`
// five-line sales with their lines and movements over a year.
void build(const QString& file, int sales)
{
    // The store grows under a temporary name and gets its real one as the last step. An
    // interrupted build thus never leaves a file that storeCopy would take for complete.
    const QString partial = file + QStringLiteral(".partial");
    // Clears what an interrupted build left behind, since the CREATE statements would otherwise
    // meet existing tables.
    QFile::remove(partial);
    sqlite3* db = nullptr;
    check(sqlite3_open(partial.toUtf8().constData(), &db), db);
    // Without a journal or syncs the inserts run faster, but a crash can ruin the file; that is
    // acceptable for a partial file that gets rebuilt. The journal mode has to be set before
    // BEGIN, as it cannot be switched off inside a transaction.
    sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr);
    for (const auto& entity : PosDatabase::allSchemaEntities())
        check(sqlite3_exec(db, entity.createStatement.toUtf8().constData(), nullptr, nullptr, nullptr), db);
    std::mt19937_64 random(7);
    static const char* const kinds[] = {"Kopi", "teh", "Roti", "nasi", "Mie", "Jus", "susu", "Kue", "Air", "Es"};
    sqlite3_stmt* product = nullptr;
    sqlite3_stmt* movement = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO products (id, name, price, cost_price, tracked, hlc, synced)"
                           " VALUES (?, ?, 5000, 3000, 1, '0000000000001-00000-00000000', 1)", -1, &product, nullptr);
    // One statement writes both opening and sale movements. Reset keeps old bindings, so each use
    // binds all six parameters, including the NULL sale of an opening.
    sqlite3_prepare_v2(db, "INSERT INTO stock_movements (id, product_id, quantity, reason, sale_id, at, synced)"
                           " VALUES (?, ?, ?, ?, ?, ?, 1)", -1, &movement, nullptr);
    for (int i = 0; i < kProducts; ++i) {
        const QByteArray id = productId(i);
        const QByteArray name = QByteArray(kinds[random() % 10]) + " " + QByteArray::number(qulonglong(random() % 1000000));
        // Buffers that change or vanish are bound as SQLITE_TRANSIENT and get copied. String
        // literals live as long as the program, so SQLITE_STATIC is enough for them.
        sqlite3_bind_text(product, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(product, 2, name.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(product), db);
        sqlite3_reset(product);
        const QByteArray open = "open:" + id;
        sqlite3_bind_text(movement, 1, open.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(movement, 2, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(movement, 3, 1000);
        sqlite3_bind_text(movement, 4, "opening", -1, SQLITE_STATIC);
        sqlite3_bind_null(movement, 5);
        sqlite3_bind_text(movement, 6, "2023-01-01T00:00:00.000Z", -1, SQLITE_STATIC);
        check(sqlite3_step(movement), db);
        sqlite3_reset(movement);
    }
    // Gives every hundredth product a line in one counting session: 1,000 of the 100,000 products
    // for rowids 1 to 100,000. The count of 1000 equals the opening stock, so the difference
    // recorded is 0.
    sqlite3_exec(db, "INSERT INTO opname_sessions (id, at, synced) VALUES ('o1', '2023-06-01T00:00:00.000Z', 1);"
                     "INSERT INTO opname_lines (opname_id, product_id, line_no, counted, quantity, synced)"
                     " SELECT 'o1', id, rowid, 1000, 0, 1 FROM products WHERE rowid % 100 = 0",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* sale = nullptr;
    sqlite3_stmt* item = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO sales (id, created_at, total, method, paid, staff_name, synced)"
                           " VALUES (?, ?, 25000, 'cash', 25000, 'Ani', 1)", -1, &sale, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO sale_items (sale_id, line_no, product_id, name, price, cost_price, quantity)"
                           " VALUES (?, ?, ?, 'Barang', 5000, 3000, 1)", -1, &item, nullptr);
    const QDateTime start(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC);
    // Spreads any number of sales over the same year: 31,536,000 seconds divided by 200,000 sales
    // is 157 seconds, by 2,000 sales 15,768. The max avoids a division by zero when there are no
    // sales.
    const qint64 step = qint64(365) * 24 * 3600 / std::max(sales, 1);
    for (int n = 0; n < sales; ++n) {
        char id[40];
        // Builds an id in UUID layout with a fixed 4 and a fixed a opening the third and fourth
        // groups. Each number is cut to the width of its field, so the text is always 36
        // characters and fits the buffer with its ending zero.
        std::snprintf(id, sizeof id, "%08llx-%04llx-4%03llx-a%03llx-%012llx", (unsigned long long)(random() >> 32),
                      (unsigned long long)(random() & 0xffff), (unsigned long long)(random() & 0xfff),
                      (unsigned long long)(random() & 0xfff), (unsigned long long)(random() & 0xffffffffffffULL));
        // For a UTC time this format ends in Z, like the literal dates above: with 200,000 sales,
        // the second one is at 2023-01-01T00:02:37.000Z.
        const QByteArray at = start.addSecs(step * n).toString(Qt::ISODateWithMs).toUtf8();
        sqlite3_bind_text(sale, 1, id, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(sale, 2, at.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(sale), db);
        sqlite3_reset(sale);
        std::vector<int> products;
        // Draws until five different products are found. A repeat would produce the same movement
        // id twice, as that id consists of sale and product.
        while (products.size() < size_t(kLinesPerSale)) {
            const int p = int(random() % kProducts);
            if (std::find(products.begin(), products.end(), p) == products.end())
                products.push_back(p);
        }
        for (int line = 0; line < kLinesPerSale; ++line) {
            const QByteArray pid = productId(products[size_t(line)]);
            sqlite3_bind_text(item, 1, id, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(item, 2, line);
            sqlite3_bind_text(item, 3, pid.constData(), -1, SQLITE_TRANSIENT);
            check(sqlite3_step(item), db);
            sqlite3_reset(item);
            const QByteArray mid = QByteArray("sale:") + id + ":" + pid;
            sqlite3_bind_text(movement, 1, mid.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(movement, 2, pid.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(movement, 3, -1);
            sqlite3_bind_text(movement, 4, "sale", -1, SQLITE_STATIC);
            sqlite3_bind_text(movement, 5, id, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(movement, 6, at.constData(), -1, SQLITE_TRANSIENT);
            check(sqlite3_step(movement), db);
            sqlite3_reset(movement);
        }
    }
    // All four statements are released before the connection closes, which would otherwise be
    // refused.
    sqlite3_finalize(product);
    sqlite3_finalize(movement);
    sqlite3_finalize(sale);
    sqlite3_finalize(item);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    const QByteArray version = "PRAGMA user_version = " + QByteArray::number(PosDatabase::schemaVersion);
    check(sqlite3_exec(db, version.constData(), nullptr, nullptr, nullptr), db);
    // Gathers statistics for SQLite's query planner, which needs the rows in place to measure
    // them.
    check(sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    if (!QFile::rename(partial, file))
        throw std::runtime_error("Cannot place the benchmark store");
}

// A fresh copy of the store with `sales` sales.
QString storeCopy(QTemporaryDir& dir, int sales)
{
    // The finished store stays in the system's temp folder and is used again by later runs. A
    // change to build() therefore shows only after the file is deleted or its name here is
    // changed.
    const QString file = QDir(QDir::tempPath()).filePath(QStringLiteral("varnoq_bench_stock_%1_v1.db").arg(sales));
    if (!QFile::exists(file))
        build(file, sales);
    const QString copy = dir.filePath(QStringLiteral("store-%1.db").arg(sales));
    // QFile::copy does not overwrite, so an older copy has to go first or its rows would be used
    // again.
    QFile::remove(copy);
    QFile::copy(file, copy);
    return copy;
}

// Sleeps in the event loop until the live query has a value.
template <class T>
bool waitFor(const std::unique_ptr<LiveQuery<T>>& live, int timeoutMs = 60000)
{
    // The value may have arrived before this call. Without this test the loop would wait for a
    // further change, possibly until the timeout.
    if (live->hasValue())
        return true;
    QEventLoop loop;
    QObject::connect(live.get(), &LiveQueryBase::changed, &loop, &QEventLoop::quit);
    // Change and timeout both end the loop, so the result is read from hasValue() afterwards. With
    // the loop as its context object, a timer still pending is dropped when the loop goes out of
    // scope.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return live->hasValue();
}

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void BM_FirstValue(benchmark::State& state)
{
    ensureApplication("LiveStock_bench");
    QTemporaryDir dir;
    // Prepared ahead of the loop, so that building and copying the store stay out of the figures.
    // Each iteration then opens the same copy anew.
    const QString path = storeCopy(dir, int(state.range(0)));
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        PosDatabase pos(Database::open(path));
        const PosDao dao(pos);
        auto list = dao.watchProductsWithStock();
        if (!waitFor(list))
            state.SkipWithError("no first value");
        // The time is taken before the value is touched and the store is closed, so neither
        // counts.
        total += msSince(t0);
        benchmark::DoNotOptimize(list->value()->size());
        // The live query is released before its database closes, an order the other benchmarks
        // here keep too.
        list.reset();
        pos.close().waitForFinished();
    }
    state.counters["first_value_ms"] = total / double(state.iterations());
}
BENCHMARK(BM_FirstValue)->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartUp(benchmark::State& state)
{
    ensureApplication("LiveStock_bench");
    QTemporaryDir dir;
    const QString path = storeCopy(dir, int(state.range(0)));
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        PosDatabase pos(Database::open(path));
        const PosDao dao(pos);
        // All three are opened before the first wait, so their first runs are requested together.
        // The sum then shows when the last value arrived, not three separate waits added up.
        auto list = dao.watchProductsWithStock();
        auto page = dao.watchSales(50);
        auto revision = dao.watchSalesRevision();
        // The order of the waits does not matter: a query that already has its value returns at
        // once.
        if (!waitFor(list) || !waitFor(page) || !waitFor(revision))
            state.SkipWithError("no first value");
        total += msSince(t0);
        list.reset();
        page.reset();
        revision.reset();
        pos.close().waitForFinished();
    }
    state.counters["start_up_ms"] = total / double(state.iterations());
}
BENCHMARK(BM_StartUp)->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The list's source, timing each of its runs on the worker.
class TimedSource : public LiveSource
{
public:
    QSet<QString> tables() const override { return _inner.tables(); }
    std::function<void(LiveQueryBase*)> run(Connection& connection, const QSet<QString>* written) override
    {
        // Measures the inner run alone. The function it returns is handed on and not timed.
        const auto t0 = Clock::now();
        auto apply = _inner.run(connection, written);
        lastRunUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        // Raised after the time is stored, so a reader that sees a new count also finds the time
        // of a finished run.
        ++runs;
        return apply;
    }
    // Atomic because the worker writes both values while the benchmark's thread reads them.
    std::atomic<double> lastRunUs = 0;
    std::atomic<int> runs = 0;

private:
    ProductsWithStockSource _inner;
};

// Five lines of one piece each, 25,000 in total, which is the amount the checkouts pass as paid.
// Unlike build(), it may pick the same product twice.
std::vector<CartLine> randomSale(std::mt19937& random)
{
    std::uniform_int_distribution<int> pick(0, kProducts - 1);
    std::vector<CartLine> lines;
    for (int i = 0; i < kLinesPerSale; ++i)
        lines.emplace_back(QString::fromLatin1(productId(pick(random))), QStringLiteral("Barang"), 5000, 1);
    return lines;
}

void BM_ReEmitAfterCheckout(benchmark::State& state)
{
    ensureApplication("LiveStock_bench");
    QTemporaryDir dir;
    PosDatabase pos = BenchSalesStore::openSettled(storeCopy(dir, 200000));
    const PosDao dao(pos);
    // Shared between the live query and this function, which reads the timings while the query is
    // using the source.
    auto source = std::make_shared<TimedSource>();
    auto list = pos.watchSource<Products>(source);
    // The first value has to be in before the counter is connected, so that the counter starts
    // with the changes made by checkouts.
    waitFor(list);
    int changes = 0;
    QObject::connect(list.get(), &LiveQueryBase::changed, [&changes] { ++changes; });
    std::mt19937 random(3);
    double worker = 0;
    double delivered = 0;
    for (auto _ : state) {
        // Both counts are noted before the checkout, because the list may run again before the
        // wait for the checkout returns. Noted later, they could include that run already, and the
        // loop below would wait for one that never comes.
        const int runs = source->runs;
        const int seen = changes;
        dao.checkout(0, randomSale(random), QStringLiteral("cash"), 25000, std::nullopt, QStringLiteral("Ani"))
            .waitForFinished();
        const auto t0 = Clock::now();
        // Continues until both counts have moved: the source has run and the change has reached
        // this thread. Processing events lets a queued change get through.
        while (changes == seen || source->runs == runs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // Starts where the checkout has returned, so it holds what was left of the run plus the
        // delivery. The next line turns microseconds into milliseconds: 16,000 becomes 16.
        delivered += msSince(t0);
        worker += source->lastRunUs / 1000.0;
    }
    state.counters["worker_ms"] = worker / double(state.iterations());
    state.counters["on_ui_after_ms"] = delivered / double(state.iterations());
    // Also ends the connection whose lambda refers to changes, a local declared after list and so
    // destroyed before it.
    list.reset();
    pos.close().waitForFinished();
}
BENCHMARK(BM_ReEmitAfterCheckout)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_Checkout(benchmark::State& state)
{
    ensureApplication("LiveStock_bench");
    QTemporaryDir dir;
    PosDatabase pos = BenchSalesStore::openSettled(storeCopy(dir, 200000));
    const PosDao dao(pos);
    // Declared outside the branch so that open queries last through the whole loop. With argument
    // 0 both stay null, and the resets at the end do nothing.
    std::unique_ptr<LiveQuery<Products>> list;
    std::unique_ptr<LiveQuery<qint64>> count;
    if (state.range(0)) {
        list = dao.watchProductsWithStock();
        // A text on the lines of every sale: the count reads them all again.
        count = dao.watchSalesCount({.query = QStringLiteral("barang")});
        // Their first runs are finished before the timing starts, so the loop meets just the runs
        // that checkouts cause.
        waitFor(list);
        waitFor(count);
    }
    // The same seed for both arguments, so the checkouts with and without open queries sell the
    // same products.
    std::mt19937 random(5);
    double total = 0;
    for (auto _ : state) {
        const auto lines = randomSale(random);
        const auto t0 = Clock::now();
        dao.checkout(0, lines, QStringLiteral("cash"), 25000, std::nullopt, QStringLiteral("Ani")).waitForFinished();
        // Stops before events are processed, so applying new values on this thread is not counted.
        // Work the queries still cause in the background can slow the next checkout, which is the
        // effect being compared.
        total += msSince(t0);
        // The cashier looks at the screen: the values arrive.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    state.counters["checkout_ms"] = total / double(state.iterations());
    // Tests the pointer first, as it is null when nothing was opened, and then whether a value has
    // arrived.
    if (count && count->value())
        state.counters["search_count"] = double(*count->value());
    list.reset();
    count.reset();
    pos.close().waitForFinished();
}
BENCHMARK(BM_Checkout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
