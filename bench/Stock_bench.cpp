// The goods-receiving and stock-count pages on a store of 20,000 tracked
// products with 200,000 stock movements:
// - filtering the product list per keystroke (the controller's filter, and
//   the whole query change with its list model) against a plain loop over
//   names lower-cased beforehand;
// - saving a 500-line goods receipt with 100 new prices, and a 500-line
//   stock count, through the page controllers against the same rows written
//   by raw sqlite3 in one transaction;
// - how long the product list takes to arrive again after such a save and
//   after a sale, and the receipt and count lists with 5,000 of each saved.
//
//   build/<dir>/bench/Stock_bench
#include "EventLoop.h"
#include "PairTimer.h"

#include "data/db/CartLine.h"
#include "data/db/PosDao.h"
#include "features/stock/IncomingController.h"
#include "features/stock/IncomingPriceSheetController.h"
#include "features/stock/OpnameController.h"
#include "features/stock/StockProducts.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

using namespace varnoq;

namespace {

using bench::wait;

// The two sizes fix the stock of each seeded product: movements are dealt out round robin, so each
// product gets 200,000 / 20,000 = 10 movements of 5 pieces, 50 in all.
constexpr int kProducts = 20'000;
constexpr int kMovements = 200'000;

// Pads the number to five digits, so 7 gives "p00007". The raw SQL, the in-memory list and the
// page calls all build their ids here, and the history rows further down spell out the same form
// by hand, so a change of width must reach those literals too.
QString productId(int i)
{
    return QStringLiteral("p%1").arg(i, 5, 10, QLatin1Char('0'));
}

void exec(sqlite3* db, const char* sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Builds the large store once, in two stages. The app's own database class opens the file first,
// so that the tables exist by the time the raw connection prepares its inserts. Then plain sqlite3
// writes all the rows, much faster than going through the DAO. Returns the path with both
// connections closed.
QString filledStore(const QString& dir)
{
    const QString path = dir + QStringLiteral("/store.db");
    {
        PosDatabase pos(Database::open(path));
        PosDao(pos).ensureLocalIdentity().waitForFinished();
        pos.close().waitForFinished();
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // One transaction around all 220,000 inserts; without it each insert would be a commit of its
    // own.
    exec(db, "BEGIN");
    sqlite3_stmt* product = nullptr;
    sqlite3_stmt* movement = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO products (id, name, barcode, price, cost_price, tracked, active, hlc, synced)"
                           " VALUES (?, ?, ?, 5000, 3000, 1, 1, '0000000000000-00000-00000000', 1)", -1, &product, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO stock_movements (id, product_id, quantity, reason, at, synced)"
                           " VALUES (?, ?, 5, 'adjustment', '2023-01-01T00:00:00.000Z', 1)", -1, &movement, nullptr);
    const char* words[] = {"Kopi", "Gula", "Teh", "Susu", "Beras", "Minyak", "Roti", "Sabun", "Mie", "Kecap"};
    for (int i = 0; i < kProducts; ++i) {
        const QByteArray id = productId(i).toUtf8();
        // Names cycle through the ten words, so product 0 is "Kopi Merek 0" and product 10 is
        // "Kopi Merek 10": each word names 2,000 products. products() repeats this pattern and
        // must stay in step with it.
        const QByteArray name = QByteArray(words[i % 10]) + " Merek " + QByteArray::number(i);
        const QByteArray barcode = "899" + QByteArray::number(10000000 + i);
        // SQLITE_TRANSIENT makes sqlite copy the text at once. The byte arrays are rebuilt on each
        // turn, so a pointer into them must not outlast it.
        sqlite3_bind_text(product, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(product, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(product, 3, barcode.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(product);
        // A stepped statement has to be reset before it can take new bindings and run again.
        sqlite3_reset(product);
    }
    for (int n = 0; n < kMovements; ++n) {
        const QByteArray id = "m" + QByteArray::number(n);
        const QByteArray p = productId(n % kProducts).toUtf8();
        sqlite3_bind_text(movement, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(movement, 2, p.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(movement);
        sqlite3_reset(movement);
    }
    // Statements are finalized before the close, because sqlite3_close refuses to close a
    // connection that still has prepared statements.
    sqlite3_finalize(product);
    sqlite3_finalize(movement);
    exec(db, "COMMIT");
    sqlite3_close(db);
    return path;
}

// A fresh copy of the filled store per benchmark, so writes do not pile up.
QString freshStore(const QString& dir)
{
    // Both statics are set up on the first call and kept until the program ends, so the costly
    // fill happens once for all benchmarks. The directory has to come first, since the fill writes
    // into it and the copies are read from it.
    static const std::unique_ptr<QTemporaryDir> source = std::make_unique<QTemporaryDir>();
    static const QString filled = filledStore(source->path());
    const QString path = dir + QStringLiteral("/copy.db");
    // QFile::copy does not overwrite an existing file, so each directory can take only one copy.
    // Each caller passes a temporary directory of its own.
    QFile::copy(filled, path);
    return path;
}

// Grants each access request with an already finished future, so a save through the page never
// waits for a person to unlock it and the timings hold no such pause.
class YesGate : public AccessGate
{
public:
    QFuture<bool> requireCashierAccess(CashierPermission) override { return QtFuture::makeReadyFuture(true); }
    QFuture<bool> requireOwner() override { return QtFuture::makeReadyFuture(true); }
};

StockPageServices services(const PosDao& dao)
{
    StockPageServices s(dao);
    s.gate = std::make_shared<YesGate>();
    s.strings = lookupAppLocalizations(QStringLiteral("id"));
    s.keyboard = nullptr;
    return s;
}

// The same ids, names and barcodes as filledStore writes, built in memory, so the filter can be
// measured without a database and the same keystrokes find the same products.
std::vector<StockedProduct> products(int n)
{
    std::vector<StockedProduct> out;
    const char* words[] = {"Kopi", "Gula", "Teh", "Susu", "Beras", "Minyak", "Roti", "Sabun", "Mie", "Kecap"};
    for (int i = 0; i < n; ++i) {
        ProductRow row;
        row.id = productId(i);
        row.name = QString::fromLatin1(words[i % 10]) + QStringLiteral(" Merek %1").arg(i);
        row.barcode = QStringLiteral("899%1").arg(10000000 + i);
        row.tracked = true;
        row.active = true;
        out.emplace_back(row, 10, true, std::nullopt);
    }
    return out;
}

// Eight steps of typing "kopi mer", then two barcode beginnings, which gives result lists of very
// different sizes. "k" matches all 20,000 products, since "Merek" holds a k too; "ko" matches the
// 2,000 Kopi products; "8991000" matches the 10,000 barcodes from 89910000000 to 89910009999;
// "89910001" matches 1,000.
const QStringList kKeystrokes{"k", "ko", "kop", "kopi", "kopi ", "kopi m", "kopi me", "kopi mer", "8991000", "89910001"};

// The controller's filter against a loop over names lower-cased beforehand.
void BM_FilterPerKeystroke(benchmark::State& state)
{
    const StockProducts list(products(kProducts));
    // Lower-cased outside the timed part, so the raw side pays only for the search. Names and
    // codes share one index, and products() gives each row a barcode, so the optional can be read
    // directly.
    QStringList names;
    QStringList codes;
    for (const StockedProduct& p : list.all()) {
        names.append(p.product().name.toLower());
        codes.append(p.product().barcode->toLower());
    }
    bench::PairTimer timer;
    int n = 0;
    for (auto _ : state) {
        // The query is picked once per iteration and given to both sides, so each pair compares
        // equal work. The list starts over after ten keystrokes.
        const QString q = kKeystrokes[n++ % kKeystrokes.size()];
        timer.dao([&] { benchmark::DoNotOptimize(list.visible(q)); });
        timer.raw([&] {
            // The query is trimmed as well as lower-cased, so "kopi " searches for "kopi" and
            // finds the same 2,000 rows.
            const QString t = q.trimmed().toLower();
            std::vector<int> out;
            for (int i = 0; i < names.size(); ++i)
                if (names.at(i).contains(t) || codes.at(i).contains(t))
                    out.push_back(i);
            // Keeps the compiler from dropping the loop as work whose result is never used.
            benchmark::DoNotOptimize(out);
        });
    }
    timer.report(state);
}
BENCHMARK(BM_FilterPerKeystroke)->Unit(benchmark::kMillisecond);

// One keystroke on the page: the query, the filter and the list model.
void BM_PageQueryPerKeystroke(benchmark::State& state)
{
    bench::ensureCoreApplication("Stock_bench");
    QTemporaryDir dir;
    PosDatabase pos(Database::open(freshStore(dir.path())));
    const PosDao dao(pos);
    IncomingController page(services(dao));
    // The product list arrives through the event loop. Without this wait the first queries would
    // be timed against a list that is not there yet.
    bench::spinUntil([&] { return page.productList().loaded(); });
    int n = 0;
    for (auto _ : state)
        page.setQuery(kKeystrokes[n++ % kKeystrokes.size()]);
    state.counters["products"] = double(page.productList().all().size());
    // The page goes before the database it reads from; the other page benchmarks keep the same
    // order.
    page.dispose();
    pos.close().waitForFinished();
}
BENCHMARK(BM_PageQueryPerKeystroke)->Unit(benchmark::kMillisecond);

// The same receipt rows by hand in one transaction.
void rawReceipt(sqlite3* db, int round)
{
    exec(db, "BEGIN");
    sqlite3_stmt* receipt = nullptr;
    sqlite3_stmt* movement = nullptr;
    sqlite3_stmt* price = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO incoming_receipts (id, at, supplier, note, synced) VALUES (?, ?, NULL, ?, 0)", -1,
                       &receipt, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO stock_movements (id, product_id, quantity, reason, incoming_id, at, synced)"
                           " VALUES (?, ?, 3, 'incoming', ?, '2024-01-01T00:00:00.000Z', 0)", -1, &movement, nullptr);
    sqlite3_prepare_v2(db, "UPDATE products SET price = ?, cost_price = 3100, hlc = '0000000000001-00000-00000000',"
                           " synced = 0 WHERE id = ?", -1, &price, nullptr);
    // The round number makes the id, for example "raw-3", and the movement ids are built from it.
    // A round must therefore not be used twice for receipts in the same store.
    const QByteArray id = "raw-" + QByteArray::number(round);
    sqlite3_bind_text(receipt, 1, id.constData(), -1, SQLITE_TRANSIENT);
    // SQLITE_STATIC is enough for string literals, which live as long as the program, so sqlite
    // need not copy them.
    sqlite3_bind_text(receipt, 2, "2024-01-01T00:00:00.000Z", -1, SQLITE_STATIC);
    sqlite3_bind_text(receipt, 3, "Nota", -1, SQLITE_STATIC);
    sqlite3_step(receipt);
    for (int i = 0; i < 500; ++i) {
        const QByteArray p = productId(i).toUtf8();
        const QByteArray mid = "incoming:" + id + ":" + p;
        sqlite3_bind_text(movement, 1, mid.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(movement, 2, p.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(movement, 3, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(movement);
        sqlite3_reset(movement);
        // The first 100 of the 500 lines also change a price, as on the page side. The price moves
        // with the round, 6001 in round 1 and 6002 in round 2, so it differs from the one before.
        // In all, a round runs 1 + 500 + 100 = 601 row statements.
        if (i < 100) {
            sqlite3_bind_int64(price, 1, 6000 + round);
            sqlite3_bind_text(price, 2, p.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(price);
            sqlite3_reset(price);
        }
    }
    sqlite3_finalize(receipt);
    sqlite3_finalize(movement);
    sqlite3_finalize(price);
    exec(db, "COMMIT");
}

void BM_SaveReceiptOf500Lines(benchmark::State& state)
{
    bench::ensureCoreApplication("Stock_bench");
    QTemporaryDir dir;
    const QString path = freshStore(dir.path());
    PosDatabase pos(Database::open(path));
    const PosDao dao(pos);
    // A second connection to the same file, so the raw side writes into the same store as the page
    // and both face the same table sizes.
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    // Waits up to ten seconds for a lock held by the page's connection, where sqlite would
    // otherwise return SQLITE_BUSY at once.
    sqlite3_busy_timeout(raw, 10000);
    IncomingController page(services(dao));
    bench::spinUntil([&] { return page.productList().loaded(); });
    bench::PairTimer timer;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 500; ++i)
            page.setQuantity(productId(i), 3);
        // Filling the draft and its prices stays outside the timer; only the save is measured.
        // Quantity 3, cost 3100 and price 6000 + round match what rawReceipt writes.
        for (int i = 0; i < 100; ++i) {
            auto* sheet = qobject_cast<IncomingPriceSheetController*>(page.editPrice(productId(i)));
            sheet->setPriceText(QString::number(6000 + round));
            sheet->setCostText(QStringLiteral("3100"));
            sheet->save();
            // The sheet belongs to the caller once editPrice has returned it, so it is deleted
            // here after its save.
            delete sheet;
        }
        page.setNote(QStringLiteral("Nota"));
        timer.dao([&] {
            page.save();
            // save() returns before the work is done. The draft was filled above, so an empty
            // draft together with a cleared saving flag marks the end of this save and not an
            // earlier state.
            bench::spinUntil([&] { return page.draft().isEmpty() && !page.saving(); });
        });
        // Waits for an empty database job to finish before the raw side starts, outside both timed
        // parts.
        wait(pos.run([](Connection&) {}));
        timer.raw([&] { rawReceipt(raw, round); });
    }
    timer.report(state);
    sqlite3_close(raw);
    page.dispose();
    pos.close().waitForFinished();
}
BENCHMARK(BM_SaveReceiptOf500Lines)->Unit(benchmark::kMillisecond)->Iterations(10);

// The count's counterpart to rawReceipt: one session, 500 lines and 500 movements, 1,001 inserts
// in one transaction.
void rawCount(sqlite3* db, int round)
{
    exec(db, "BEGIN");
    sqlite3_stmt* session = nullptr;
    sqlite3_stmt* line = nullptr;
    sqlite3_stmt* movement = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO opname_sessions (id, at, note, synced) VALUES (?, ?, NULL, 0)", -1, &session,
                       nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO opname_lines (opname_id, product_id, line_no, counted, quantity, synced)"
                       " VALUES (?, ?, ?, 12, 2, 0)", -1, &line, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO stock_movements (id, product_id, quantity, reason, opname_id, at, synced)"
                           " VALUES (?, ?, 2, 'opname', ?, '2024-01-01T00:00:00.000Z', 0)", -1, &movement, nullptr);
    const QByteArray id = "raw-" + QByteArray::number(round);
    sqlite3_bind_text(session, 1, id.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(session, 2, "2024-01-01T00:00:00.000Z", -1, SQLITE_STATIC);
    sqlite3_step(session);
    for (int i = 0; i < 500; ++i) {
        const QByteArray p = productId(i).toUtf8();
        sqlite3_bind_text(line, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(line, 2, p.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(line, 3, i);
        sqlite3_step(line);
        sqlite3_reset(line);
        // The "opname:" prefix keeps these movement ids apart from the "incoming:" ones, so
        // rawReceipt and rawCount can run with the same round in one store.
        const QByteArray mid = "opname:" + id + ":" + p;
        sqlite3_bind_text(movement, 1, mid.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(movement, 2, p.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(movement, 3, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(movement);
        sqlite3_reset(movement);
    }
    sqlite3_finalize(session);
    sqlite3_finalize(line);
    sqlite3_finalize(movement);
    exec(db, "COMMIT");
}

void BM_SaveCountOf500Lines(benchmark::State& state)
{
    bench::ensureCoreApplication("Stock_bench");
    QTemporaryDir dir;
    const QString path = freshStore(dir.path());
    PosDatabase pos(Database::open(path));
    const PosDao dao(pos);
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    sqlite3_busy_timeout(raw, 10000);
    OpnameController page(services(dao));
    bench::spinUntil([&] { return page.productList().loaded(); });
    bench::PairTimer timer;
    int round = 0;
    for (auto _ : state) {
        ++round;
        bench::spinUntil([&] { return page.productList().byId(productId(0))->stock() >= 0; });
        for (int i = 0; i < 500; ++i) {
            page.addProduct(productId(i));
            // Counting two more than the listed stock gives each line a difference of 2, the
            // quantity rawCount writes. In the first round a stock of 50 is counted as 52.
            page.setCount(productId(i), page.productList().byId(productId(i))->stock() + 2);
        }
        timer.dao([&] {
            page.save();
            bench::spinUntil([&] { return page.draft().isEmpty() && !page.saving(); });
        });
        wait(pos.run([](Connection&) {}));
        timer.raw([&] { rawCount(raw, round); });
    }
    timer.report(state);
    sqlite3_close(raw);
    page.dispose();
    pos.close().waitForFinished();
}
BENCHMARK(BM_SaveCountOf500Lines)->Unit(benchmark::kMillisecond)->Iterations(10);

// From the write's end to the page holding the new product list.
void BM_ProductListAfterWrites(benchmark::State& state)
{
    bench::ensureCoreApplication("Stock_bench");
    QTemporaryDir dir;
    PosDatabase pos(Database::open(freshStore(dir.path())));
    const PosDao dao(pos);
    IncomingController page(services(dao));
    bench::spinUntil([&] { return page.productList().loaded(); });
    double afterReceipt = 0;
    double afterSale = 0;
    int round = 0;
    for (auto _ : state) {
        // Each iteration works on a product of its own, p00001 to p00020, so no stock figure is
        // left over from an earlier round.
        ++round;
        const qint64 before = page.productList().byId(productId(round))->stock();
        wait(dao.recordIncoming({StockAdjustment(productId(round), 1)}, QString(), QString()));
        // The clock starts once the write has finished, so it covers only the time until the page
        // shows the new stock.
        QElapsedTimer t;
        t.start();
        // The product is looked up again on each turn, so the check reads the list the page holds
        // at that moment. The receipt adds one piece and the sale below takes it away: 50, then
        // 51, then 50 again.
        bench::spinUntil([&] { return page.productList().byId(productId(round))->stock() == before + 1; });
        afterReceipt += double(t.nsecsElapsed()) / 1e6;
        wait(dao.checkout(0, {CartLine(productId(round), QStringLiteral("x"), 5000, 1)}, QStringLiteral("cash"), 5000,
                          std::nullopt, QStringLiteral("Ani")));
        t.restart();
        bench::spinUntil([&] { return page.productList().byId(productId(round))->stock() == before; });
        afterSale += double(t.nsecsElapsed()) / 1e6;
    }
    // Averages per iteration. The benchmark's own time also includes the writes, so these counters
    // are the figures to read.
    state.counters["after_receipt_ms"] = afterReceipt / double(state.iterations());
    state.counters["after_sale_ms"] = afterSale / double(state.iterations());
    page.dispose();
    pos.close().waitForFinished();
}
BENCHMARK(BM_ProductListAfterWrites)->Unit(benchmark::kMillisecond)->Iterations(20);

// The receipt and count lists with 5,000 of each saved: from the write's end
// to the page holding the new list.
void BM_HistoriesWith5000Saved(benchmark::State& state)
{
    bench::ensureCoreApplication("Stock_bench");
    QTemporaryDir dir;
    const QString path = freshStore(dir.path());
    {
        sqlite3* raw = nullptr;
        sqlite3_open(path.toUtf8().constData(), &raw);
        for (int i = 0; i < 5000; ++i) {
            // Rounds 0 to 20 write 21 full receipts and 21 full counts before the break. The
            // offset gives ids such as "raw-100020".
            rawReceipt(raw, 100000 + i);
            rawCount(raw, 100000 + i);
            if (i == 20)
                break; // each raw round writes 500 lines; the rest below stay small
        }
        exec(raw, "BEGIN");
        // Adds 4,979 small entries to the 21 large ones, which makes 5,000 of each kind. A receipt
        // here has one line and one movement; a count has one line with quantity 0 and no
        // movement.
        for (int i = 21; i < 5000; ++i) {
            const QByteArray id = "h" + QByteArray::number(i);
            const QByteArray at = "2024-02-01T00:00:00.000Z";
            exec(raw, ("INSERT INTO incoming_receipts (id, at, synced) VALUES ('" + id + "', '" + at + "', 1)").constData());
            exec(raw, ("INSERT INTO stock_movements (id, product_id, quantity, reason, incoming_id, at, synced) VALUES"
                       " ('incoming:" + id + ":p00001', 'p00001', 1, 'incoming', '" + id + "', '" + at + "', 1)").constData());
            exec(raw, ("INSERT INTO opname_sessions (id, at, synced) VALUES ('" + id + "', '" + at + "', 1)").constData());
            exec(raw, ("INSERT INTO opname_lines (opname_id, product_id, line_no, counted, quantity, synced) VALUES ('"
                       + id + "', 'p00002', 0, 5, 0, 1)").constData());
        }
        exec(raw, "COMMIT");
        // The raw connection is closed before the app opens the file, so the pages read a finished
        // store.
        sqlite3_close(raw);
    }
    PosDatabase pos(Database::open(path));
    const PosDao dao(pos);
    IncomingController incoming(services(dao));
    OpnameController opname(services(dao));
    // Both histories must be complete before timing starts, or rows still arriving would upset the
    // sizes compared below.
    bench::spinUntil([&] { return incoming.batches().size() >= 5000 && opname.sessions().size() >= 5000; });
    double receipts = 0;
    double counts = 0;
    for (auto _ : state) {
        // Read anew in each iteration, because the list grows by one each time: 5,000, then 5,001,
        // and so on.
        const size_t b = incoming.batches().size();
        wait(dao.recordIncoming({StockAdjustment(productId(7), 1)}, QString(), QString()));
        QElapsedTimer t;
        t.start();
        bench::spinUntil([&] { return incoming.batches().size() == b + 1; });
        receipts += double(t.nsecsElapsed()) / 1e6;
        const size_t s = opname.sessions().size();
        wait(dao.recordOpname({OpnameCount(productId(8), 3, 0)}, QString()));
        t.restart();
        bench::spinUntil([&] { return opname.sessions().size() == s + 1; });
        counts += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["receipts_ms"] = receipts / double(state.iterations());
    state.counters["counts_ms"] = counts / double(state.iterations());
    incoming.dispose();
    opname.dispose();
    pos.close().waitForFinished();
}
BENCHMARK(BM_HistoriesWith5000Saved)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
