// Three tills of one store work offline in seeded rounds and sync in random
// order through faults; after healing, every till holds the same data, the
// stock matches the test's own ledger and every record is at its greatest
// stamp. B's clock is 10 minutes slow, C's an hour fast; C joins late with
// the first full download.
#include "data/api/tests/QtPrinters.h"
#include "data/sync/tests/SyncTill.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

using namespace std::chrono_literals;

namespace varnoq {
namespace {

using test::await;
using test::CloudStore;
using test::SyncTill;

// Every synchronised table with its key, for the row-by-row comparison.
const std::vector<std::pair<QString, QString>> kTables {
    { "store_profile", "id" },
    { "categories", "id" },
    { "products", "id" },
    { "staff", "id" },
    { "owner_locks", "id" },
    { "price_changes", "id" },
    { "sales", "id" },
    { "sale_items", "sale_id, line_no" },
    { "sale_voids", "id" },
    { "incoming_receipts", "id" },
    { "opname_sessions", "id" },
    { "opname_lines", "opname_id, product_id" },
    { "stock_movements", "id" },
};
// Columns left out of the comparison, because their values may rightly differ from till to till.
const QSet<QString> kLocalColumns { "synced", "image_file", "image_uploaded" };

// Holds the random source and the test's own books: what the tills wrote is noted here after each
// operation and compared with their databases at the end.
class Convergence : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        seed = GetParam();
        // Printed so that the choices of a failing run can be drawn again from the same seed.
        std::printf("convergence seed %d\n", seed);
        random.seed(seed);
    }

    // Gives 0 to n - 1, so n must be at least 1; callers check for empty lists first.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    bool chance(int percent) { return pick(100) < percent; }

    // Notes the movements and sales an operation on the till has just made,
    // and the stamp of each editable record it wrote.
    void record(SyncTill& t)
    {
        // Rows pulled from other tills are seen here too, which does no harm: ids are the keys, so
        // a movement or sale counts once however many tills show it. Movements with a snapshot id
        // are left out of the ledger.
        for (const auto& row : t.rows("SELECT id, product_id, quantity FROM stock_movements WHERE id NOT LIKE 'snapshot:%'")) {
            const QString id = row.text(u"id");
            if (!movements.count(id))
                movements[id] = { row.text(u"product_id"), row.integer(u"quantity") };
        }
        for (const auto& row : t.rows("SELECT id FROM sales"))
            sales.insert(row.text(u"id"));
        for (const QString table : { "store_profile", "categories", "products", "staff", "owner_locks" }) {
            for (const auto& row : t.rows("SELECT CAST(id AS TEXT) AS id, hlc FROM " + table)) {
                // A record not seen before starts with an empty string, which sorts below any
                // stamp. Stamps are compared as text, and the greatest one seen on any till is
                // kept.
                QString& best = stamps[table + "/" + row.text(u"id")];
                best = std::max(best, row.text(u"hlc"));
            }
        }
    }

    std::vector<QString> trackedProducts(SyncTill& t)
    {
        std::vector<QString> out;
        for (const auto& row : t.rows("SELECT id FROM products WHERE tracked = 1 AND active = 1 ORDER BY id"))
            out.push_back(row.text(u"id"));
        return out;
    }
    std::vector<QString> ids(SyncTill& t, const QString& table)
    {
        std::vector<QString> out;
        for (const auto& row : t.rows("SELECT id FROM " + table + " ORDER BY id"))
            out.push_back(row.text(u"id"));
        return out;
    }

    // Performs one random operation on one till, using the data that till holds at the moment. An
    // operation that lacks what it needs, such as a sale without products, does nothing.
    void work(SyncTill& t)
    {
        const auto products = trackedProducts(t);
        switch (pick(10)) {
        case 0: {
            ProductDraft d;
            d.name = QString("Barang %1").arg(++made);
            d.price = 1000 * (1 + pick(9));
            d.tracked = true;
            d.openingStock = 1 + pick(20);
            await(t.dao.saveProduct(d));
            break;
        }
        // Two of the ten numbers lead here, so sales come up twice as often as each other kind of
        // operation.
        case 1:
        case 2: {
            if (products.empty())
                break;
            std::vector<CartLine> lines;
            std::set<QString> used;
            // n is an upper limit: a product drawn again is skipped, so the cart holds one to
            // three different products. The first draw is always new, so the cart is never empty.
            for (int i = 0, n = 1 + pick(3); i < n; ++i) {
                const QString id = products[pick(int(products.size()))];
                if (used.insert(id).second)
                    lines.emplace_back(id, "x", 1000, 1 + pick(3));
            }
            // Lines of 3 and 1 pieces at 1000 each give 4000.
            qint64 due = 0;
            for (const auto& line : lines)
                due += line.price() * line.quantity();
            const QString sale = await(t.dao.checkout(0, lines, "cash", due, std::nullopt, "Kasir " + t.name));
            // Filed under the selling till, so that a sale is voided only by the till that made
            // it. Two offline tills could otherwise void the same sale without knowing of each
            // other.
            ownSales[t.name].push_back(sale);
            break;
        }
        case 3: {
            auto& mine = ownSales[t.name];
            if (mine.empty())
                break;
            const int at = pick(int(mine.size()));
            await(t.dao.voidSale(mine[at], "Salah input"));
            mine.erase(mine.begin() + at); // never voided twice
            break;
        }
        case 4:
            if (!products.empty())
                await(t.dao.recordIncoming({ StockAdjustment(products[pick(int(products.size()))], 1 + pick(10)) },
                    "Kiriman", "Toko Grosir"));
            break;
        case 5:
            if (!products.empty()) {
                const QString id = products[pick(int(products.size()))];
                const qint64 onHand = await(t.dao.stockOf(id));
                const qint64 counted = pick(15);
                // A count equal to the stock is skipped, so each recorded line has a difference: 4
                // counted against 9 on hand gives -5.
                if (counted != onHand)
                    await(t.dao.recordOpname({ OpnameCount(id, counted, counted - onHand) }, "Hitung"));
            }
            break;
        case 6:
            if (!products.empty())
                await(t.dao.adjustStock(products[pick(int(products.size()))], pick(2) ? 2 : -1, "damaged", "Rusak"));
            break;
        case 7:
            if (!products.empty()) {
                // Edits of the same products, often on several tills.
                const QString id = products[pick(std::min<int>(2, int(products.size())))];
                // The draft takes its tracked flag from the stored product; a default there could
                // turn tracking off and drop the product from later picks. Only the first two
                // products by id are edited, which makes the tills collide often.
                const auto row = await(t.dao.productById(id));
                ProductDraft d;
                d.id = id;
                d.name = QString("%1 oleh %2").arg(id.left(6), t.name);
                d.price = 1000 * (1 + pick(9));
                d.tracked = row->tracked;
                await(t.dao.saveProduct(d));
            }
            break;
        case 8: {
            const auto categories = ids(t, "categories");
            const auto staff = ids(t, "staff");
            // Categories come first while the till has none. With records at hand, 40 percent of
            // the saves pass no id, and the others pass the id of an existing record.
            if (chance(50) || categories.empty())
                await(t.dao.saveCategory(categories.empty() || chance(40) ? std::nullopt
                                                                          : std::optional(categories[pick(int(categories.size()))]),
                    QString("Kategori %1 %2").arg(t.name).arg(++made)));
            else
                await(t.dao.saveStaff(staff.empty() || chance(40) ? std::nullopt : std::optional(staff[pick(int(staff.size()))]),
                    QString("Staf %1 %2").arg(t.name).arg(++made), chance(80)));
            break;
        }
        case 9:
            if (chance(50))
                await(t.dao.saveQris(QString("QRIS-%1-%2").arg(t.name).arg(++made)));
            else
                await(t.dao.saveOwnerLock(QString("Pemilik %1").arg(t.name), QString("verifier-%1").arg(++made)));
            break;
        }
        // Must run before the next exchange, while the stamp just written is still in the row; a
        // pull could replace it with another till's.
        record(t);
    }

    // Arms one fault for the next exchange of the till that syncs next.
    void fault(CloudStore& cloud)
    {
        // Four of the six numbers arm a fault outright, one resets the sequence in only 30 percent
        // of its draws, and the last does nothing.
        switch (pick(6)) {
        case 0:
            cloud.server.closeAfterCommitNext();
            break;
        case 1:
            cloud.server.replayNextSync();
            break;
        case 2:
            // 400 ms is longer than the 250 ms the tills are created with.
            cloud.server.delayNext(400ms, "/v1/sync");
            break;
        case 3:
            cloud.server.regressNext();
            break;
        case 4:
            if (chance(30))
                cloud.server.resetSequence(cloud.storeId);
            break;
        default:
            break;
        }
    }

    // Syncs until nothing waits anywhere and a round pulls nothing. The
    // healing exchanges keep the usual time-out: only the faults may fail,
    // never a reply that a busy machine is slow to send.
    void heal(const std::vector<SyncTill*>& tills)
    {
        for (SyncTill* t : tills)
            t->switchedGateway->useShortTimeout(false);
        // The limit turns tills that keep exchanging rows for ever into a test failure instead of
        // a hang.
        for (int round = 0; round < 30; ++round) {
            bool moved = false;
            qint64 waiting = 0;
            for (SyncTill* t : tills) {
                const SyncReport report = t->sync();
                ASSERT_FALSE(report.failed()) << report.errorCode->toStdString();
                // An empty queue alone does not end the loop. When the last till pushes, nothing
                // waits any more, but the tills before it have not pulled those rows; moved forces
                // the further round that brings them.
                moved |= report.pushed > 0 || report.pulled > 0;
            }
            // Counted in a second loop, after all tills have synced, so that it shows the state at
            // the end of the round.
            for (SyncTill* t : tills)
                waiting += await(t->dao.pendingPushCount());
            if (!moved && waiting == 0)
                return;
        }
        FAIL() << "sync did not settle";
    }

    // Turns a table into one line of text per row, so that two tills compare with a plain list
    // comparison. Sorting by the key removes differences in the order in which rows arrived.
    QStringList dump(SyncTill& t, const QString& table, const QString& key)
    {
        QStringList columns;
        // The columns are read from the database itself, so a new column is compared without a
        // change here unless it is listed in kLocalColumns.
        for (const auto& row : t.rows("SELECT name FROM pragma_table_info(?) ORDER BY cid", { table })) {
            if (!kLocalColumns.contains(row.text(u"name")))
                columns << row.text(u"name");
        }
        QStringList out;
        for (const auto& row : t.rows("SELECT " + columns.join(", ") + " FROM " + table + " ORDER BY " + key)) {
            QStringList values;
            for (int i = 0; i < row.size(); ++i)
                values << row.value(i).toDebugString();
            out << values.join("|");
        }
        return out;
    }

    int seed = 0;
    std::mt19937 random;
    // Numbers the names, so that two saves do not write the same text by chance.
    int made = 0;
    // Movement id to product and quantity; the expected stock is summed from this.
    std::map<QString, std::pair<QString, qint64>> movements;
    std::set<QString> sales;
    // "table/id" to the greatest stamp seen for that record.
    std::map<QString, QString> stamps;
    // Till name to its sales that have not been voided.
    std::map<QString, std::vector<QString>> ownSales;
};

// Runs in three stages: eight rounds of random work with faulty syncs, a fixed contest over one
// product, and the comparison of all tills with each other and with the books.
TEST_P(Convergence, EveryTillEndsWithTheSameData)
{
    // Declared before the tills, so that it is destroyed after them.
    CloudStore cloud;
    auto a = cloud.switchedTill("a", 0ms, false, 250ms);
    auto b = cloud.switchedTill("b", -10min, true, 250ms);
    std::unique_ptr<SyncTill> c;
    a->sync();
    b->sync();
    std::vector<SyncTill*> tills { a.get(), b.get() };

    for (int round = 0; round < 8; ++round) {
        // The first three rounds belong to a and b, so c starts against a store that already has
        // history.
        if (round == 3) {
            c = cloud.switchedTill("c", 1h, true, 250ms);
            tills.push_back(c.get());
        }
        for (int i = 0, n = 2 + pick(4); i < n; ++i)
            work(*tills[pick(int(tills.size()))]);
        // Each till moves by its own 1 to 90 seconds, so the clocks also drift apart beyond their
        // fixed offsets.
        for (SyncTill* t : tills)
            t->clock->advance(std::chrono::seconds(1 + pick(90)));
        // One to three syncs go to random tills, so a till may pass several rounds without an
        // exchange and pile up unsent rows.
        for (int i = 0, n = 1 + pick(3); i < n; ++i) {
            if (chance(40))
                fault(cloud);
            tills[pick(int(tills.size()))]->sync(); // may fail: the fault
        }
    }

    // The slow till edits a product after pulling the fast one's version.
    heal(tills);
    ProductDraft later;
    later.name = "Dari A";
    later.price = 7000;
    later.tracked = true;
    later.openingStock = 4;
    const QString contested = await(a->dao.saveProduct(later));
    // The direct saves bypass work, so each is recorded by hand, before heal exchanges it.
    record(*a);
    heal(tills);
    ProductDraft fast = later;
    fast.id = contested;
    fast.name = "Versi C";
    fast.openingStock = 0;
    await(c->dao.saveProduct(fast));
    record(*c);
    heal(tills);
    // The copy keeps the product id. If it is 08:00 for a, c wrote at about 09:00 and b writes at
    // about 07:50, yet b's version must win, because b had already pulled c's. A stamp taken from
    // b's clock alone would lose.
    ProductDraft slow = fast;
    slow.name = "Versi akhir B";
    await(b->dao.saveProduct(slow));
    record(*b);
    heal(tills);

    // Comparing each till with the first one is enough: if all equal it, they equal each other.
    const auto reference = tills.front();
    for (const auto& [table, key] : kTables) {
        const QStringList expected = dump(*reference, table, key);
        for (SyncTill* t : tills)
            EXPECT_EQ(dump(*t, table, key), expected) << table.toStdString() << " on " << t->name.toStdString();
    }
    // Quantities are signed, so +4 and -1 for one product give an expected stock of 3.
    std::map<QString, qint64> ledger;
    for (const auto& [id, movement] : movements)
        ledger[movement.first] += movement.second;
    for (SyncTill* t : tills) {
        for (const auto& [product, quantity] : ledger)
            EXPECT_EQ(await(t->dao.stockOf(product)), quantity) << t->name.toStdString();
        // This count has no snapshot filter, unlike record. It fails when a movement is lost or
        // doubled, and also when a snapshot row is left on a till.
        EXPECT_EQ(t->count("SELECT COUNT(*) FROM stock_movements"), qint64(movements.size())) << t->name.toStdString();
        EXPECT_EQ(t->count("SELECT COUNT(*) FROM sales"), qint64(sales.size())) << t->name.toStdString();
        for (const auto& [record, stamp] : stamps) {
            // The key is split at its first slash only, so an id that contains one stays whole:
            // "products/a/b" gives "products" and "a/b".
            const QString table = record.section('/', 0, 0);
            const QString id = record.section('/', 1);
            const auto rows = t->rows("SELECT hlc FROM " + table + " WHERE CAST(id AS TEXT) = ?", { id });
            // Fatal, because the next line reads the first row and needs one to exist.
            ASSERT_EQ(rows.size(), 1u) << record.toStdString();
            EXPECT_EQ(rows.front().text(u"hlc"), stamp) << record.toStdString() << " on " << t->name.toStdString();
        }
        EXPECT_EQ(t->rows("SELECT name FROM products WHERE id = ?", { contested }).front().text(u"name"), "Versi akhir B");
    }
}

// The end of Range is exclusive, so the seeds are 1 to 10.
INSTANTIATE_TEST_SUITE_P(Seeds, Convergence, ::testing::Range(1, 11));

} // namespace
} // namespace varnoq
