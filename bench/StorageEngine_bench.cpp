// The query layer against raw SQLite: a sale-shaped transaction (1 sale,
// 5 lines, 5 stock movements) through Database::transaction versus the same
// statements on a plain sqlite3 connection, and the time from a committed
// write to the changed value of one live query while 50 are open.
#include "EventLoop.h"
#include "data/db/schema/PosDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include "RawStatement.h"

#include <sqlite3.h>

#include <chrono>

using namespace varnoq;
using namespace varnoq::bench;

namespace {

// Times a point-of-sale store on SQLite in three ways: whole sales written through the query layer
// and by hand-bound statements, the wait for one live query after a write, and an empty job sent
// to the worker. Each benchmark opens its own store and gets the first work done before its loop,
// so start-up stays out of the figures. The sale and live-query benchmarks number their sales with
// a counter that restarts at each call, which causes no clash because the store is new each time
// too. The ids built here are shared by the layer and raw paths, so both write the same keys.
QString saleId(qint64 n)
{
    return QStringLiteral("sale-%1").arg(n);
}

// Must run inside a transaction so the eleven inserts commit together. Values here and in
// RawStore::sale have to stay equal, or the two timings no longer compare the same work.
void saleThroughLayer(Connection& c, qint64 n)
{
    const QString id = saleId(n);
    const QString at = QStringLiteral("2024-05-01T03:00:00.000Z");
    // The total of 50000 is the five lines below at 10000 each, quantity 1.
    c.insert(SalesTable(), SalesCompanion::insert(id, at, 50000, QStringLiteral("cash"), 50000, QStringLiteral("Ani")));
    for (qint64 line = 0; line < 5; ++line) {
        const QString product = QStringLiteral("p%1").arg(line);
        c.insert(SaleItemsTable(), SaleItemsCompanion::insert(id, line, product, QStringLiteral("Kopi"), 10000, 1)
                                       .withCostPrice(std::optional<qint64>(6000)));
        c.insert(StockMovementsTable(),
                 StockMovementsCompanion::insert(QStringLiteral("sale:%1:%2").arg(id, product), product, -1,
                                                 QStringLiteral("sale"), at)
                     .withSaleId(id));
    }
}

// The same eleven statements on a plain connection, prepared once.
class RawStore
{
public:
    explicit RawStore(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // The tables must exist before the prepares below, since SQLite resolves table and column
        // names when it compiles a statement.
        for (const auto& entity : PosDatabase::allSchemaEntities())
            sqlite3_exec(_db, entity.createStatement.toUtf8().constData(), nullptr, nullptr, nullptr);
        // The column order in these three statements fixes the bind numbers used in sale(); change
        // both together.
        prepareRaw(_db, &_sale, "INSERT INTO \"sales\" (\"id\", \"created_at\", \"total\", \"method\", \"paid\", \"staff_name\") "
                        "VALUES (?, ?, ?, ?, ?, ?)");
        prepareRaw(_db, &_item, "INSERT INTO \"sale_items\" (\"sale_id\", \"line_no\", \"product_id\", \"name\", \"price\", "
                        "\"cost_price\", \"quantity\") VALUES (?, ?, ?, ?, ?, ?, ?)");
        prepareRaw(_db, &_movement, "INSERT INTO \"stock_movements\" (\"id\", \"product_id\", \"quantity\", \"reason\", "
                            "\"sale_id\", \"at\") VALUES (?, ?, ?, ?, ?, ?)");
    }
    // Statements are finalized before the close, because sqlite3_close refuses a connection that
    // still has open statements.
    ~RawStore()
    {
        sqlite3_finalize(_sale);
        sqlite3_finalize(_item);
        sqlite3_finalize(_movement);
        sqlite3_close(_db);
    }

    void sale(qint64 n)
    {
        const QByteArray id = saleId(n).toUtf8();
        const char* at = "2024-05-01T03:00:00.000Z";
        // Takes the write lock at once, and makes the eleven inserts share one commit instead of
        // one each.
        sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bindRawText(_sale, 1, id);
        sqlite3_bind_text(_sale, 2, at, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(_sale, 3, 50000);
        sqlite3_bind_text(_sale, 4, "cash", -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(_sale, 5, 50000);
        sqlite3_bind_text(_sale, 6, "Ani", -1, SQLITE_TRANSIENT);
        stepAndReset(_sale);
        // The two prepared statements are bound afresh for each line; parameters count from 1, in
        // the column order given in the constructor.
        for (int line = 0; line < 5; ++line) {
            const QByteArray product = QStringLiteral("p%1").arg(line).toUtf8();
            bindRawText(_item, 1, id);
            sqlite3_bind_int64(_item, 2, line);
            bindRawText(_item, 3, product);
            sqlite3_bind_text(_item, 4, "Kopi", -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(_item, 5, 10000);
            sqlite3_bind_int64(_item, 6, 6000);
            sqlite3_bind_int64(_item, 7, 1);
            stepAndReset(_item);
            bindRawText(_movement, 1, "sale:" + id + ":" + product);
            bindRawText(_movement, 2, product);
            sqlite3_bind_int64(_movement, 3, -1);
            sqlite3_bind_text(_movement, 4, "sale", -1, SQLITE_TRANSIENT);
            bindRawText(_movement, 5, id);
            sqlite3_bind_text(_movement, 6, at, -1, SQLITE_TRANSIENT);
            stepAndReset(_movement);
        }
        sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _sale = nullptr;
    sqlite3_stmt* _item = nullptr;
    sqlite3_stmt* _movement = nullptr;
};

// Runs both in alternation so that both see the same disk and cache state;
// reports each mean and their ratio.
void BM_SaleTransaction(benchmark::State& state)
{
    bench::ensureCoreApplication("StorageEngine_bench");
    const bool onDisk = state.range(0) != 0;
    // Declared before both stores so that it is destroyed after them, when their files are closed.
    QTemporaryDir dir;
    const QString layerPath = onDisk ? dir.filePath(QStringLiteral("layer.db")) : QStringLiteral(":memory:");
    const QString rawPath = onDisk ? dir.filePath(QStringLiteral("raw.db")) : QStringLiteral(":memory:");
    PosDatabase pos(Database::open(layerPath));
    // An empty job is waited for here, so the first timed sale is not also the first job on the
    // connection.
    pos.run([](Connection&) {}).waitForFinished();
    RawStore raw(rawPath);
    qint64 n = 0;
    std::chrono::nanoseconds layerTime{0}, rawTime{0};
    for (auto _ : state) {
        ++n;
        auto t0 = std::chrono::steady_clock::now();
        // The wait is part of the layer's time, so it includes handing the job over and getting
        // the result back.
        pos.transaction([n](Connection& c) { saleThroughLayer(c, n); }).waitForFinished();
        auto t1 = std::chrono::steady_clock::now();
        raw.sale(n);
        auto t2 = std::chrono::steady_clock::now();
        layerTime += t1 - t0;
        rawTime += t2 - t1;
    }
    // The library's own time per iteration covers both halves, so these counters split it. With
    // 300 us for the layer and 100 us raw, the ratio is 3.
    const double layerUs = std::chrono::duration<double, std::micro>(layerTime).count() / double(n);
    const double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / double(n);
    state.counters["layer_us"] = layerUs;
    state.counters["raw_us"] = rawUs;
    state.counters["ratio"] = layerUs / rawUs;
}
BENCHMARK(BM_SaleTransaction)->Arg(0)->Arg(1)->ArgNames({"on_disk"})->Unit(benchmark::kMicrosecond);

// Write to sales; wait on the UI thread for the one live query (of 50 open
// on the same table) whose result changes. reemit_us is the part after the
// commit: from the finished write to the new value on the UI thread.
void BM_LiveQueryReemit(benchmark::State& state)
{
    bench::ensureCoreApplication("StorageEngine_bench");
    QTemporaryDir dir;
    const bool onDisk = state.range(0) != 0;
    PosDatabase pos(Database::open(onDisk ? dir.filePath(QStringLiteral("live.db")) : QStringLiteral(":memory:")));
    std::vector<std::unique_ptr<LiveQuery<qint64>>> live;
    for (int i = 0; i < 50; ++i) {
        // The queries differ only in the bound name, and count(*) gives one row even when nothing
        // matches, so row 0 is there on the empty table.
        live.push_back(pos.watch<qint64>(QStringLiteral("SELECT count(*) AS n FROM sales WHERE staff_name = ?"),
                                         {QStringLiteral("staff-%1").arg(i)},
                                         [](const SqlRows& rows) { return rows.at(0).integer(u"n"); }));
    }
    QEventLoop loop;
    // Every query must have its first value before the connection below, or a late first value of
    // the target could end a timed wait early.
    while (std::any_of(live.begin(), live.end(), [](const auto& q) { return !q->hasValue(); }))
        loop.processEvents();
    // Index 17 watches "staff-17", the name each write below uses; its count goes 1, 2, 3 while
    // the other 49 stay at 0.
    LiveQuery<qint64>& target = *live[17];
    QObject::connect(&target, &LiveQueryBase::changed, &loop, &QEventLoop::quit);
    qint64 n = 0;
    std::chrono::nanoseconds reemit{0};
    for (auto _ : state) {
        ++n;
        auto write = pos.transaction([n](Connection& c) {
            c.insert(SalesTable(), SalesCompanion::insert(saleId(n), QStringLiteral("t"), 1, QStringLiteral("cash"), 1,
                                                          QStringLiteral("staff-17")));
        });
        // Blocks without turning the event loop, so a change delivered through events stays
        // pending until loop.exec(). A quit before exec would be lost.
        write.waitForFinished();
        const auto committed = std::chrono::steady_clock::now();
        loop.exec();
        reemit += std::chrono::steady_clock::now() - committed;
    }
    state.counters["open_live_queries"] = double(live.size());
    state.counters["reemit_us"] = std::chrono::duration<double, std::micro>(reemit).count() / double(n);
}
// The fixed count lets the table grow to the same 1000 sales in both runs.
BENCHMARK(BM_LiveQueryReemit)->Arg(0)->Arg(1)->ArgNames({"on_disk"})->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {
// The cost of one round trip to the worker and back, with nothing to run.
void BM_WorkerRoundTrip(benchmark::State& state)
{
    bench::ensureCoreApplication("StorageEngine_bench");
    PosDatabase pos(Database::open(QStringLiteral(":memory:")));
    pos.run([](Connection&) {}).waitForFinished();
    // Each job is waited for before the next is sent, so this measures the delay of a single trip,
    // not throughput.
    for (auto _ : state)
        pos.run([](Connection&) {}).waitForFinished();
}
BENCHMARK(BM_WorkerRoundTrip)->Unit(benchmark::kMicrosecond);
} // namespace
