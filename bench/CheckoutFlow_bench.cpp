// The checkout controller against the data access it wraps:
// - CheckoutFlow::checkout of a 5-line cart, from the call to the success
//   stage, against PosDao::checkout + PosDao::saleView alone, in alternation
//   on one store of 20,000 products and 200,000 sales;
// - one add and one scan into a cart of 300 lines, note encoding included
//   (the time the UI thread spends; the note write itself runs on the worker).
//
//   build/<dir>/bench/CheckoutFlow_bench
#include "EventLoop.h"
#include "PairTimer.h"

#include "data/db/PosDao.h"
#include "features/checkout/CheckoutFlow.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <random>

using namespace varnoq;

namespace {

using bench::wait;

// Ids run from p0 to p19999. The history's sale lines wrap at this count and the benchmark picks
// its products below it, so no line names a product without a row.
constexpr int kProducts = 20'000;
constexpr int kSales = 200'000;

// Both the raw inserts and stocked() build their ids here, so a cart made in memory matches rows
// in the store.
QString productId(int i)
{
    return QStringLiteral("p%1").arg(i);
}

// 20,000 tracked products with opening stock and 200,000 five-line sales.
QString filledStore(const QString& dir)
{
    const QString path = dir + QStringLiteral("/store.db");
    {
        // The tables for the raw inserts below come from this open. It is closed again before the
        // second connection starts its long write.
        PosDatabase pos(Database::open(path));
        PosDao(pos).ensureLocalIdentity().waitForFinished();
        pos.close().waitForFinished();
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // One transaction holds all 1,240,000 rows: 20,000 products, 20,000 openings, 200,000 sales
    // and 1,000,000 lines. Without it each insert would commit on its own.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* product = nullptr;
    sqlite3_stmt* opening = nullptr;
    sqlite3_stmt* sale = nullptr;
    sqlite3_stmt* item = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO products (id, name, price, tracked, active, hlc, synced)"
                           " VALUES (?, ?, 5000, 1, 1, '0000000000000-00000-00000000', 1)", -1, &product, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO stock_movements (id, product_id, quantity, reason, at, synced)"
                           " VALUES (?, ?, 1000000, 'opening', '2023-01-01T00:00:00.000Z', 1)", -1, &opening, nullptr);
    // The total is that of the five lines written below: 5 x 5000 x 1 = 25000.
    sqlite3_prepare_v2(db, "INSERT INTO sales (id, created_at, total, discount, method, paid, order_type, tax_rate_bp,"
                           " tax_inclusive, tax_minor, staff_name, synced)"
                           " VALUES (?, ?, 25000, 0, 'cash', 25000, 'dine_in', 0, 1, 0, 'Ani', 1)", -1, &sale, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO sale_items (sale_id, line_no, product_id, name, price, quantity)"
                           " VALUES (?, ?, ?, 'Barang', 5000, 1)", -1, &item, nullptr);
    for (int i = 0; i < kProducts; ++i) {
        const QByteArray id = productId(i).toUtf8();
        const QByteArray name = "Barang " + id;
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the byte arrays are
        // local to one pass of the loop.
        sqlite3_bind_text(product, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(product, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(product);
        sqlite3_reset(product);
        const QByteArray open = "open:" + id;
        sqlite3_bind_text(opening, 1, open.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(opening, 2, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(opening);
        sqlite3_reset(opening);
    }
    const QDateTime start(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC);
    for (int n = 0; n < kSales; ++n) {
        const QByteArray id = QByteArray("old-") + QByteArray::number(n);
        // Sales are 157 seconds apart, so 200,000 of them spread over about 363 days, from 1
        // January to 30 December 2023.
        const QByteArray at = PosDao::isoUtc(start.addSecs(qint64(n) * 157)).toUtf8();
        sqlite3_bind_text(sale, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(sale, 2, at.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(sale);
        sqlite3_reset(sale);
        for (int line = 0; line < 5; ++line) {
            // Sale 0 takes p0 to p4, sale 1 takes p5 to p9, and sale 4000 starts at p0 again. Each
            // product thus ends up in exactly 50 sales.
            const QByteArray p = productId((n * 5 + line) % kProducts).toUtf8();
            sqlite3_bind_text(item, 1, id.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(item, 2, line);
            sqlite3_bind_text(item, 3, p.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(item);
            sqlite3_reset(item);
        }
    }
    // sqlite3_close refuses a connection that still has open statements, so they are finalized
    // first.
    sqlite3_finalize(product);
    sqlite3_finalize(opening);
    sqlite3_finalize(sale);
    sqlite3_finalize(item);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// Owns the folder the database file lies in; the folder is removed with it, so it must outlive
// every connection to path.
struct Store
{
    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    QString path;
};

// Filled on the first call and kept until the process ends. Sales added by a benchmark stay in it.
const Store& store()
{
    static const Store s = [] {
        Store made;
        made.path = filledStore(made.dir->path());
        return made;
    }();
    return s;
}

// The in-memory twin of a row from filledStore: id, name, price and tracking must agree with it.
// The stock is the opening quantity, not reduced by any sale. The barcode exists only here, padded
// to eight digits: 150 gives 89900000150.
StockedProduct stocked(int i)
{
    ProductRow row;
    row.id = productId(i);
    row.name = QStringLiteral("Barang ") + row.id;
    row.price = 5000;
    row.barcode = QStringLiteral("899%1").arg(i, 8, 10, QLatin1Char('0'));
    row.active = true;
    row.tracked = true;
    return StockedProduct(row, 1000000, true, std::nullopt);
}

void BM_CheckoutFlowVersusDao(benchmark::State& state)
{
    bench::ensureCoreApplication("CheckoutFlow_bench");
    PosDatabase pos(Database::open(store().path));
    const PosDao dao(pos, {}, QStringLiteral("bench-till"));
    // Waiting for an empty job gets the first round trip to the database over before anything is
    // timed.
    wait(pos.run([](Connection&) {}));
    CheckoutFlow flow(dao, nullptr);
    // The fixed seed gives the same sequence of carts in every run.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> pick(0, kProducts - 1);
    bench::PairTimer timer;
    for (auto _ : state) {
        // The same five picks are built twice, as products for the flow and as lines for the
        // direct call, so both sides sell the same goods.
        std::vector<StockedProduct> cart;
        std::vector<CartLine> lines;
        for (int i = 0; i < 5; ++i) {
            const StockedProduct p = stocked(pick(random));
            cart.push_back(p);
            lines.emplace_back(p.product().id, p.product().name, p.product().price, 1);
        }
        // The previous pass left the flow at its success stage. Clearing that, filling the cart
        // and starting payment all happen outside the timers.
        flow.dismissSuccess();
        flow.addAll(cart);
        flow.startPayment();
        const Payment payment{0, QStringLiteral("cash"), flow.total()};
        timer.dao([&] { benchmark::DoNotOptimize(wait(flow.checkout(payment, std::nullopt, QStringLiteral("Ani")))); });
        // The direct side pays the same 25000 and also reads the sale back, to cover the work up
        // to the success stage.
        timer.raw([&] {
            const QString id = wait(dao.checkout(0, lines, QStringLiteral("cash"), 25000, std::nullopt,
                                                 QStringLiteral("Ani")));
            benchmark::DoNotOptimize(wait(dao.saleView(id)));
        });
    }
    timer.report(state);
    pos.close().waitForFinished();
}
// Each pass adds two sales, so 200 passes add 400 to the 200,000 and the store hardly grows while
// it is measured.
BENCHMARK(BM_CheckoutFlowVersusDao)->Unit(benchmark::kMillisecond)->Iterations(200);

// One tap and one scan into a cart of 300 lines; the note write is queued.
void BM_AddIntoA300LineCart(benchmark::State& state)
{
    bench::ensureCoreApplication("CheckoutFlow_bench");
    QTemporaryDir dir;
    // This store gets no product rows; the products reach the flow as values from the catalogue
    // vector.
    PosDatabase pos(Database::open(dir.filePath(QStringLiteral("cart.db"))));
    const PosDao dao(pos);
    wait(pos.run([](Connection&) {}));
    CheckoutFlow flow(dao, nullptr);
    std::vector<StockedProduct> catalogue;
    for (int i = 0; i < 300; ++i)
        catalogue.push_back(stocked(i));
    flow.addAll(catalogue);
    const QStringList code{catalogue[150].product().barcode.value()};
    int n = 0;
    for (auto _ : state) {
        // The first pass scans and the second adds. n has already moved on when it is the index,
        // so taps go to products 2, 4, 6 and so on, all of them already in the cart.
        if (n++ % 2)
            flow.add(catalogue[n % 300]);
        else
            benchmark::DoNotOptimize(flow.applyCodes(code, catalogue));
    }
    // Shows whether the cart kept its 300 lines through the repeated adds.
    state.counters["lines"] = double(flow.draft().lines().size());
    wait(pos.run([](Connection&) {}));
    pos.close().waitForFinished();
}
// Scans and taps alternate, so the reported time is the mean of the two.
BENCHMARK(BM_AddIntoA300LineCart)->Unit(benchmark::kMicrosecond);

} // namespace
