// PosDao::checkout of a 5-line sale on a filled store (20,000 products,
// 200,000 sales) against the same rows written by raw sqlite3 in one
// transaction, in alternation on two copies of the same file; and
// PosDao::stockOf of a product with 10,000 movements. The store is written
// by raw sqlite3, so its first open builds the sales search index in idle
// slices: the benchmarks open it settled (the index built), so that no slice
// runs between the timed checkouts.
//
//   build/<dir>/bench/Checkout_bench
#include "EventLoop.h"
#include "data/db/PosDao.h"
#include "data/db/engine/Connection.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

using namespace varnoq;

namespace {

// Product numbers run from 0 to kProducts - 1. Both random pickers below use kProducts - 1 as
// their upper bound because uniform_int_distribution includes it; with kProducts itself they could
// pick p20000, which has no row.
constexpr int kProducts = 20'000;
constexpr int kSales = 200'000;
// An upper limit for the seeded sales, which drop repeated products, but the exact line count of
// each timed checkout.
constexpr int kLinesPerSale = 5;
constexpr int kLedgerMovements = 10'000;

QString productId(int i)
{
    return QStringLiteral("p%1").arg(i);
}

// Owns one prepared statement. The binders return the object, so a call chain binds the
// parameters, numbered from 1 as in SQLite, and ends in run(), which leaves the statement ready
// for the next row.
class Statement
{
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement& text(int i, const QByteArray& v)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes. Callers often pass temporaries such as
        // "open:" + id, and a binding outlives the step, so a plain pointer would be left
        // dangling.
        sqlite3_bind_text(_stmt, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& integer(int i, qint64 v)
    {
        sqlite3_bind_int64(_stmt, i, v);
        return *this;
    }
    Statement& null(int i)
    {
        sqlite3_bind_null(_stmt, i);
        return *this;
    }
    void run()
    {
        // An INSERT yields no rows, so SQLITE_DONE is the one good outcome here. A failure is
        // printed and the caller's loop carries on with the next row.
        if (sqlite3_step(_stmt) != SQLITE_DONE)
            std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(sqlite3_db_handle(_stmt)));
        // Reset allows another step but keeps the bound values, so a caller has to bind again
        // every parameter that differs in the next row.
        sqlite3_reset(_stmt);
    }

private:
    sqlite3_stmt* _stmt = nullptr;
};

// The rows of one checkout: a sale, its lines, one movement per tracked product.
class RawSales
{
public:
    // Prepares the three inserts once, so that write() merely binds and steps. The tables must
    // already exist on db, because preparing resolves their names and columns.
    explicit RawSales(sqlite3* db)
        : _db(db),
          _sale(db, "INSERT INTO sales (id, created_at, total, discount, method, paid, queue_no, queue_code, order_type,"
                    " table_label, note, tax_rate_bp, tax_inclusive, tax_minor, staff_id, staff_name, synced)"
                    " VALUES (?, ?, ?, 0, 'cash', ?, NULL, NULL, 'dine_in', NULL, NULL, 1100, 1, ?, NULL, 'Ani', 0)"),
          _item(db, "INSERT INTO sale_items (sale_id, line_no, product_id, name, price, cost_price, quantity)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?)"),
          _movement(db, "INSERT INTO stock_movements (id, product_id, quantity, reason, sale_id, incoming_id, opname_id,"
                        " note, at, synced) VALUES (?, ?, ?, 'sale', ?, NULL, NULL, NULL, ?, 0)")
    {
    }

    // Opens no transaction itself: the caller brackets it with BEGIN and COMMIT, or each of the 11
    // inserts of a five-line sale (1 + 5 + 5) would commit alone. The products must be distinct,
    // since the movement id is built from sale and product.
    void write(const QString& id, const QString& at, const std::vector<int>& products)
    {
        const QByteArray saleId = id.toUtf8();
        const QByteArray createdAt = at.toUtf8();
        // Each line costs 5000, so five lines give a total and paid amount of 25,000. The tax of
        // 2477 is the part contained in that total at 1100 basis points: 25,000 * 1100 / 11,100 =
        // 2477.48, rounded down.
        _sale.text(1, saleId).text(2, createdAt).integer(3, 5000 * qint64(products.size()))
            .integer(4, 5000 * qint64(products.size())).integer(5, 2477).run();
        for (size_t line = 0; line < products.size(); ++line) {
            const QByteArray product = productId(products[line]).toUtf8();
            _item.text(1, saleId).integer(2, qint64(line)).text(3, product).text(4, "Barang").integer(5, 5000)
                .integer(6, 3000).integer(7, 1).run();
            // The movement takes back the one piece sold on the line above, hence -1. Product p12
            // in sale old-3 gets the id "sale:old-3:p12".
            _movement.text(1, "sale:" + saleId + ":" + product).text(2, product).integer(3, -1).text(4, saleId)
                .text(5, createdAt).run();
        }
    }

private:
    sqlite3* _db;
    Statement _sale;
    Statement _item;
    Statement _movement;
};

// Builds the filled store once: schema, profile, 20,000 tracked products with
// opening stock, 200,000 five-line sales over a year, 10,000 movements of p0.
QString filledStore(const QString& dir)
{
    const QString path = dir + QStringLiteral("/filled.db");
    {
        // The application's own layer opens the file first, so the raw inserts further down find
        // its tables in place.
        PosDatabase pos(Database::open(path));
        PosDao(pos).ensureLocalIdentity().waitForFinished();
        pos.run([](Connection& c) {
               // Gives the profile the same 1100 basis points that RawSales writes into its sales.
               c.execute(QStringLiteral("UPDATE store_profile SET tax_rate_bp = 1100 WHERE id = 1"));
           }).waitForFinished();
        // Waits until the layer has let go of the file before a second, raw connection starts
        // writing to it.
        pos.close().waitForFinished();
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // One transaction spans up to 2,250,000 inserts: 40,000 for products and their opening stock,
    // at most 2,200,000 for sales, and 10,000 for the ledger. Without it each insert would be a
    // commit of its own.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    {
        Statement product(db, "INSERT INTO products (id, name, price, cost_price, tracked, hlc, synced)"
                              " VALUES (?, ?, 5000, 3000, 1, '0000000000000-00000-00000000', 1)");
        Statement opening(db, "INSERT INTO stock_movements (id, product_id, quantity, reason, at, synced)"
                              " VALUES (?, ?, 1000000, 'opening', '2023-01-01T00:00:00.000Z', 1)");
        for (int i = 0; i < kProducts; ++i) {
            const QByteArray id = productId(i).toUtf8();
            product.text(1, id).text(2, "Barang " + id).run();
            opening.text(1, "open:" + id).text(2, id).run();
        }
        RawSales sales(db);
        // The fixed seed makes repeated builds with the same standard library pick the same
        // products.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> pick(0, kProducts - 1);
        const QDateTime start(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC);
        for (int n = 0; n < kSales; ++n) {
            std::vector<int> products;
            for (int line = 0; line < kLinesPerSale; ++line)
                products.push_back(pick(random));
            // std::unique drops only neighbouring duplicates, so the numbers are sorted first.
            // Picks 7, 3, 7, 9, 1 become 1, 3, 7, 7, 9 and then 1, 3, 7, 9: a sale of four lines.
            std::sort(products.begin(), products.end());
            products.erase(std::unique(products.begin(), products.end()), products.end());
            // Sales lie 157 seconds apart. The last one, n = 199,999, comes 31,399,843 seconds
            // after the start, about 363 days, so the history fills 2023. The qint64 cast keeps
            // the product in 64 bits.
            sales.write(QStringLiteral("old-%1").arg(n), PosDao::isoUtc(start.addSecs(qint64(n) * 157)), products);
        }
        Statement ledger(db, "INSERT INTO stock_movements (id, product_id, quantity, reason, at, synced)"
                             " VALUES (?, 'p0', ?, 'adjustment', ?, 1)");
        for (int i = 0; i < kLedgerMovements; ++i) {
            // Even rows take 2 away and odd rows add 3, so the 10,000 adjustments together raise
            // the stock of p0 by 5,000.
            ledger.text(1, QStringLiteral("adj-%1").arg(i).toUtf8()).integer(2, i % 2 ? 3 : -2)
                .text(3, PosDao::isoUtc(start.addSecs(i * 60)).toUtf8()).run();
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // The inner scope has ended by now, which finalized its statements; sqlite3_close refuses a
    // connection that still has some.
    sqlite3_close(db);
    return path;
}

// The store opened with its idle work (the search index) done.
PosDatabase openSettled(const QString& path)
{
    PosDatabase pos(Database::open(path));
    // Asks the connection again after each pause. During the 20 ms sleep this thread queues
    // nothing, which leaves the connection idle for its index work.
    while (bench::wait(pos.run([](Connection& c) { return c.hasIdleWork(); })))
        QThread::msleep(20);
    return pos;
}

// The paths are valid as long as dir lives, because QTemporaryDir deletes its folder when
// destroyed. Holding it by unique_ptr lets the struct be moved.
struct Store
{
    std::unique_ptr<QTemporaryDir> dir;
    QString layerPath;
    QString rawPath;
};

const Store& store()
{
    // A function-local static is built on the first call and shared afterwards, so the costly
    // filling happens once although the library calls the benchmarks repeatedly.
    static const Store s = [] {
        Store made;
        made.dir = std::make_unique<QTemporaryDir>();
        const QString filled = filledStore(made.dir->path());
        made.layerPath = made.dir->filePath(QStringLiteral("layer.db"));
        made.rawPath = made.dir->filePath(QStringLiteral("raw.db"));
        // Copied after filledStore has closed its connections, so that the main file holds all the
        // rows. Each side then grows its own copy by the same sales.
        QFile::copy(filled, made.layerPath);
        QFile::copy(filled, made.rawPath);
        return made;
    }();
    return s;
}

// Alternates checkout and the raw writes of the same rows; reports both
// means and their ratio.
void BM_CheckoutVersusRawSqlite(benchmark::State& state)
{
    bench::ensureCoreApplication("Checkout_bench");
    const Store& s = store();
    PosDatabase pos = openSettled(s.layerPath);
    const PosDao dao(pos, {}, QStringLiteral("bench-till"));
    sqlite3* raw = nullptr;
    sqlite3_open(s.rawPath.toUtf8().constData(), &raw);
    RawSales rawSales(raw);

    std::mt19937 random(11);
    std::uniform_int_distribution<int> pick(0, kProducts - 1);
    // Sale ids stay unique across the runs the library makes of this function.
    static qint64 nextSale = 0;
    // Counts the iterations of this run and divides the summed times. The file keeps the rows of
    // earlier runs, so ids continue instead: after 100 iterations the next run starts at
    // bench-101.
    qint64 n = 0;
    std::chrono::nanoseconds layerTime{0}, rawTime{0};
    for (auto _ : state) {
        ++n;
        ++nextSale;
        std::vector<int> products;
        // Draws again on a repeat, so each timed sale has exactly five different products and both
        // sides write the same number of rows.
        while (products.size() < size_t(kLinesPerSale)) {
            const int p = pick(random);
            if (std::find(products.begin(), products.end(), p) == products.end())
                products.push_back(p);
        }
        std::vector<CartLine> lines;
        for (int p : products)
            lines.emplace_back(productId(p), QStringLiteral("Barang"), 5000, 1);
        const QString id = QStringLiteral("bench-%1").arg(nextSale);

        // Lines and id are ready before the clock starts. The first interval includes waiting for
        // the checkout's future; t1 ends it and also starts the raw one.
        const auto t0 = std::chrono::steady_clock::now();
        dao.checkout(0, lines, QStringLiteral("cash"), 25000, std::nullopt, QStringLiteral("Ani"), {.saleId = id})
            .waitForFinished();
        const auto t1 = std::chrono::steady_clock::now();
        // IMMEDIATE takes the write lock at the start instead of at the first insert.
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        rawSales.write(id, PosDao::isoUtc(QDateTime::currentDateTimeUtc()), products);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        const auto t2 = std::chrono::steady_clock::now();
        layerTime += t1 - t0;
        rawTime += t2 - t1;
    }
    // The library's own time per iteration covers both sides and the preparation of the sale, so
    // the separate means are published as counters.
    const double layerUs = std::chrono::duration<double, std::micro>(layerTime).count() / double(n);
    const double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / double(n);
    state.counters["checkout_us"] = layerUs;
    state.counters["raw_us"] = rawUs;
    state.counters["ratio"] = layerUs / rawUs;
    sqlite3_close(raw);
    pos.close().waitForFinished();
}
BENCHMARK(BM_CheckoutVersusRawSqlite)->Unit(benchmark::kMicrosecond)->MinTime(5.0);

void BM_StockOfTenThousandMovements(benchmark::State& state)
{
    bench::ensureCoreApplication("Checkout_bench");
    PosDatabase pos = openSettled(store().layerPath);
    const PosDao dao(pos);
    qint64 stock = 0;
    // Waits for each result before asking again, so an iteration is one full round trip.
    for (auto _ : state)
        stock = dao.stockOf(QStringLiteral("p0")).result();
    state.counters["movements"] = double(kLedgerMovements + 1);
    benchmark::DoNotOptimize(stock);
    pos.close().waitForFinished();
}
BENCHMARK(BM_StockOfTenThousandMovements)->Unit(benchmark::kMicrosecond);

} // namespace
