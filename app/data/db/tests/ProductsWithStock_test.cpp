// PosDao::watchProductsWithStock against the plain query it replaces: the
// same rows after every kind of write to the ledger, the catalogue and the
// counts, however the write is made; and a re-emit after a checkout that
// does not read the ledger again.
#include "data/db/tests/StoreFixture.h"

#include "data/db/StockTotals.h"
#include "data/db/SyncDao.h"
#include "data/db/engine/DatabaseException.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <sstream>

using namespace varnoq;
using namespace varnoq::testing;

namespace {

using Products = std::vector<StockedProduct>;

// The query the view used to run: a sum of the ledger per product.
Products plainQuery(Connection& c)
{
    Products products;
    // Rows come from products, so a movement of an unknown product adds no row, and COALESCE gives
    // 0 to a product without movements. MAX on the time works on text because the times share one
    // format that sorts by date. Names equal without case tie in the ORDER BY, and same() compares
    // by position, so the view has to place ties as this query does.
    for (const auto& row : c.select(QStringLiteral(
             "SELECT p.*,"
             " COALESCE((SELECT SUM(m.quantity) FROM stock_movements m WHERE m.product_id = p.id), 0) AS stock,"
             " (SELECT MAX(r.at) FROM opname_lines l JOIN opname_sessions r ON r.id = l.opname_id"
             "  WHERE l.product_id = p.id) AS last_opname_at"
             " FROM products p ORDER BY p.name COLLATE NOCASE"))) {
        // p.* and the two computed columns arrive in one row: the table mapper takes the product
        // from it, and stock and last count are read by their names.
        products.emplace_back(ProductsTable().map(row), row.integer(u"stock"), row.integer(u"tracked") == 1,
                              row.optionalText(u"last_opname_at"));
    }
    return products;
}

// Text for failure messages, one product per line in list order, with "-" for a product that was
// not counted yet.
std::string describe(const Products& products)
{
    std::ostringstream out;
    for (const auto& p : products) {
        out << p.product().id.toStdString() << " '" << p.product().name.toStdString() << "' stock " << p.stock()
            << (p.tracked() ? " tracked" : "") << " counted " << p.lastOpnameAt().value_or(QStringLiteral("-")).toStdString()
            << " price " << p.product().price << "\n";
    }
    return out.str();
}

// Equal means the same products in the same order, with equal stock, tracking and time of last
// count. The sizes are compared first because this form of std::equal reads as many elements of b
// as a has and would run past the end of a shorter b.
bool same(const Products& a, const Products& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.product() == y.product() && x.stock() == y.stock() && x.tracked() == y.tracked() &&
                      x.lastOpnameAt() == y.lastOpnameAt();
           });
}

enum class Storage { Memory, File };

// A store in memory, or in a file with a ledger large enough that the
// first read is shared out to helper threads.
class ProductsWithStockTest : public ::testing::TestWithParam<Storage>
{
public: // the write steps below use the helpers
    // Adds products and movements with plain SQL, not through the DAO. The long history of bulk
    // repeats 3, 3, -2, so three movements add up to 4 and the total depends on both signs being
    // read. The number of rows follows StockTotals::kParallelReadRows, so it grows with that
    // limit.
    ProductsWithStockTest()
        : _clock(std::make_shared<ManualClock>(QDateTime(QDate(2024, 3, 15), QTime(3, 0), Qt::UTC))),
          _db(Database::open(GetParam() == Storage::File ? _dir.filePath(QStringLiteral("store.db"))
                                                         : QStringLiteral(":memory:"))),
          _dao(_db, _clock, QStringLiteral("till-test"))
    {
        addProduct("a", "Air mineral", true);
        addProduct("b", "beras", true);
        addProduct("c", "Cabai", false);
        addProduct("d", "Dodol", true);
        addProduct("k1", "kopi", true); // the same name without case as the next one
        addProduct("k2", "Kopi", false);
        addProduct("bulk", "Gula", true);
        // A long history for one product (and a file ledger for the helpers).
        run("INSERT INTO stock_movements (id, product_id, quantity, reason, at)"
            " WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?)"
            " SELECT 'old:' || x, 'bulk', CASE x % 3 WHEN 0 THEN -2 ELSE 3 END, 'adjustment', '2024-01-01T00:00:00.000Z'"
            " FROM n",
            {StockTotals::kParallelReadRows + 1000});
        // Stocks start at 10 for a, 5 for d and 2 for k1. The products b, c and k2 get no movement
        // and have to be listed with 0.
        run("INSERT INTO stock_movements (id, product_id, quantity, reason, at) VALUES"
            " ('open:a', 'a', 10, 'opening', '2024-03-01T00:00:00.000Z'),"
            " ('open:d', 'd', 5, 'opening', '2024-03-01T00:00:00.000Z'),"
            " ('open:k1', 'k1', 2, 'opening', '2024-03-01T00:00:00.000Z')");
    }

    // Waits for the database to close before the members are destroyed. _dir goes last, being
    // declared first, and removes its directory along with the store file, which must not be open
    // by then.
    ~ProductsWithStockTest() override { _db.close().waitForFinished(); }

    void addProduct(const char* id, const char* name, bool tracked)
    {
        // Writes past the DAO with a fixed low stamp, so when a step calls this, the list has to
        // notice a write that no DAO method announced.
        run("INSERT INTO products (id, name, price, tracked, hlc) VALUES (?, ?, 1000, ?, '0000000000001-00000-00000000')",
            {QString::fromLatin1(id), QString::fromLatin1(name), tracked});
    }

    void run(const char* sql, const SqlParams& params = {})
    {
        // The lambda owns copies of the text and the parameters, so nothing it uses depends on the
        // caller's pointer.
        await(_db.run([sql = QString::fromLatin1(sql), params](Connection& c) { c.execute(sql, params); }));
    }

    qint64 ledgerOf(const char* id)
    {
        return await(_db.run([id = QString::fromLatin1(id)](Connection& c) {
            // An aggregate without GROUP BY returns one row even for a product without movements,
            // so the result can be dereferenced, and COALESCE turns the null sum into 0.
            return c.selectOne(QStringLiteral("SELECT COALESCE(SUM(quantity), 0) AS n FROM stock_movements WHERE product_id = ?"),
                               {id})
                ->integer(u"n");
        }));
    }

    Products expected() { return await(_db.run([](Connection& c) { return plainQuery(c); })); }

    // The live value settles on what the plain query gives now.
    void expectSettlesOnThePlainQuery(const LiveQuery<Products>& live, const char* step)
    {
        // Read once, after the write has been awaited, so the live value is measured against a
        // fixed target.
        const Products want = expected();
        // qWaitFor keeps the event loop running, which lets new values be delivered, and returns
        // as soon as the lists agree. The 30 seconds are the limit for a failure, not the usual
        // wait.
        const bool settled = QTest::qWaitFor([&] { return live.value() && same(*live.value(), want); }, 30000);
        // An EXPECT, not an ASSERT, so the steps after a failed one still run and show whether the
        // list recovers.
        EXPECT_TRUE(settled) << "after " << step << "\nwant:\n"
                             << describe(want) << "got:\n"
                             << (live.value() ? describe(*live.value()) : std::string("nothing"));
    }

    // The order of these members matters: they are initialised in the order declared, _db needs
    // the path from _dir, and _dao needs _db and _clock.
    QTemporaryDir _dir;
    std::shared_ptr<ManualClock> _clock;
    PosDatabase _db;
    PosDao _dao;
};

// One write to the store with a name for the failure message. The fixture is passed along for
// steps that move the clock or run plain SQL.
struct Step
{
    const char* name;
    std::function<void(ProductsWithStockTest&, PosDao&, PosDatabase&)> write;
};

} // namespace

TEST_P(ProductsWithStockTest, GivesThePlainQueryRowsAfterEveryKindOfWrite)
{
    using T = ProductsWithStockTest;
    // The steps build on each other, and each starts from what the ones before left behind: the
    // void needs sale s1, the downloads use product e, and the upsert meets the opening movement
    // of k1. Moving or removing a step can change what a later one tests.
    const std::vector<Step> steps = {
        {"a sale of tracked, untracked and custom lines",
         [](T&, PosDao& dao, PosDatabase&) {
             // Product a stands on two lines, 2 + 1 = 3 units, which both have to come off its
             // stock. The custom line names an id without a product row, so it must not add a row
             // to the list.
             await(dao.checkout(0,
                                {CartLine(QStringLiteral("a"), QStringLiteral("Air"), 1000, 2),
                                 CartLine(QStringLiteral("c"), QStringLiteral("Cabai"), 1000, 1),
                                 CartLine(QStringLiteral("custom:x"), QStringLiteral("Es"), 500, 1),
                                 CartLine(QStringLiteral("a"), QStringLiteral("Air"), 1000, 1),
                                 CartLine(QStringLiteral("bulk"), QStringLiteral("Gula"), 1000, 4)},
                                QStringLiteral("cash"), 100000, std::nullopt, QStringLiteral("Ani"),
                                {.saleId = QStringLiteral("s1")}));
         }},
        {"a void", [](T&, PosDao& dao, PosDatabase&) { EXPECT_TRUE(await(dao.voidSale(QStringLiteral("s1"), QStringLiteral("salah")))); }},
        {"goods received, with a new price and an unknown product",
         [](T&, PosDao& dao, PosDatabase&) {
             // ghost gets a movement but has no product row, so it must stay off the list. Product
             // b changes in stock and in price, and both have to arrive.
             await(dao.recordIncoming({StockAdjustment(QStringLiteral("b"), 4), StockAdjustment(QStringLiteral("ghost"), 2)},
                                      QString(), QString(), QStringLiteral("r1"),
                                      {ProductPriceUpdate(QStringLiteral("b"), 1300, std::nullopt)}));
         }},
        {"a stock count",
         [](T& t, PosDao& dao, PosDatabase&) {
             t._clock->advance(std::chrono::hours(1));
             // b goes from 4 to 4 - 3 = 1. The line for d has no difference and so writes no
             // movement: its time of last count must change although the ledger holds nothing new
             // for d.
             await(dao.recordOpname({OpnameCount(QStringLiteral("b"), 1, -3), OpnameCount(QStringLiteral("d"), 5, 0)},
                                    QStringLiteral("pagi")));
         }},
        {"manual adjustments",
         [](T&, PosDao& dao, PosDatabase&) {
             await(dao.adjustStock(QStringLiteral("d"), -2, QStringLiteral("damaged"), QStringLiteral("pecah")));
             await(dao.adjustStock(QStringLiteral("bulk"), 7, QStringLiteral("return"), QString()));
         }},
        {"tracking switched on with an opening stock",
         [](T&, PosDao& dao, PosDatabase&) {
             // Name and price stay the same, so what changes is the tracking flag and the stock.
             await(dao.saveProduct(ProductDraft{.id = QStringLiteral("c"), .name = QStringLiteral("Cabai"), .price = 1000,
                                                .tracked = true, .openingStock = 7}));
         }},
        {"a new product and a rename",
         [](T& t, PosDao&, PosDatabase&) {
             // Neither write touches the ledger, but both change the order: Apel comes in after
             // Air mineral, and Zaitun moves b from near the top to the end.
             t.addProduct("e", "Apel", true);
             t.run("UPDATE products SET name = 'Zaitun', hlc = '0000000000002-00000-00000000' WHERE id = 'b'");
         }},
        {"applied sync data with a first full download",
         [](T&, PosDao&, PosDatabase& db) {
             await(SyncDao(db).applyBootstrap({StockFigure{QStringLiteral("e"), 11}, StockFigure{QStringLiteral("a"), 3}},
                                              QStringLiteral("2024-03-15T05:00:00.000Z"), [](Connection& c) {
                                                  // open:a is the id of the opening movement of a.
                                                  // While that row stands, InsertOrIgnore skips the
                                                  // new one, so k2 gains 4 from pulled:1 alone and not
                                                  // 8. A total that counted the attempted insert would
                                                  // be wrong.
                                                  for (const char* id : {"open:a", "pulled:1"}) {
                                                      c.insert(StockMovementsTable(),
                                                               StockMovementsCompanion::insert(
                                                                   QString::fromLatin1(id), QStringLiteral("k2"), 4,
                                                                   QStringLiteral("incoming"),
                                                                   QStringLiteral("2024-03-15T04:00:00.000Z"))
                                                                   .withSynced(true),
                                                               InsertMode::InsertOrIgnore);
                                                  }
                                              }));
         }},
        {"a later download replacing the snapshot",
         [](T&, PosDao&, PosDatabase& db) {
             // The second snapshot lowers e from 11 to 2 and does not mention a, and no extra
             // writes come with it.
             await(SyncDao(db).applyBootstrap({StockFigure{QStringLiteral("e"), 2}},
                                              QStringLiteral("2024-03-15T06:00:00.000Z"), {}));
         }},
        {"a movement replaced under its id",
         [](T& t, PosDao&, PosDatabase&) {
             // The row under open:d moves from d with 5 to a with 100, so one statement changes
             // two products. SQLite runs delete triggers for a replaced row only when recursive
             // triggers are on, which makes the loss of 5 for d easy to miss.
             t.run("INSERT OR REPLACE INTO stock_movements (id, product_id, quantity, reason, at)"
                   " VALUES ('open:d', 'a', 100, 'opening', '2024-03-01T00:00:00.000Z')");
         }},
        {"movements edited in place",
         [](T& t, PosDao&, PosDatabase&) {
             // Three kinds of edit: the quantity changes, the row moves to another product, so
             // that k2 loses what k1 gains, and a flag changes that must leave the stock as it
             // was.
             t.run("UPDATE stock_movements SET quantity = quantity * 2 WHERE product_id = 'a'");
             t.run("UPDATE stock_movements SET product_id = 'k1' WHERE id = 'pulled:1'");
             t.run("UPDATE stock_movements SET synced = 1");
         }},
        {"an upsert",
         [](T& t, PosDao&, PosDatabase&) {
             // open:k1 exists with 2, so the insert turns into an update to 50. The stock has to
             // rise by 48, not by 50.
             t.run("INSERT INTO stock_movements (id, product_id, quantity, reason, at)"
                   " VALUES ('open:k1', 'k1', 50, 'opening', '2024-03-01T00:00:00.000Z')"
                   " ON CONFLICT (id) DO UPDATE SET quantity = excluded.quantity");
         }},
        {"writes rolled back: a transaction, a savepoint, one failed statement",
         [](T&, PosDao&, PosDatabase& db) {
             // The exception rolls the transaction back and comes out of await. Both the added
             // 1000 for a and the deletion of the long history must leave no trace in the list.
             EXPECT_THROW(await(db.transaction([](Connection& c) {
                              c.execute(QStringLiteral("INSERT INTO stock_movements (id, product_id, quantity, reason, at)"
                                                       " VALUES ('x1', 'a', 1000, 'adjustment', 'now')"));
                              c.execute(QStringLiteral("DELETE FROM stock_movements WHERE product_id = 'bulk'"));
                              throw std::runtime_error("abandon");
                          })),
                          std::runtime_error);
             await(db.transaction([](Connection& c) {
                 c.execute(QStringLiteral("INSERT INTO stock_movements (id, product_id, quantity, reason, at)"
                                          " VALUES ('x2', 'a', 1, 'adjustment', 'now')"));
                 // The inner exception is caught here so that only the inner transaction is
                 // undone. If it got out of the lambda, the outer one would roll back too and x2
                 // would be lost.
                 try {
                     c.transaction([](Connection& inner) {
                         inner.execute(QStringLiteral("INSERT INTO stock_movements (id, product_id, quantity, reason, at)"
                                                      " VALUES ('x3', 'b', 500, 'adjustment', 'now')"));
                         throw std::runtime_error("inner");
                     });
                 } catch (const std::runtime_error&) {
                 }
                 // The first row goes in, the second clashes: the statement undoes both.
                 EXPECT_THROW(c.execute(QStringLiteral("INSERT INTO stock_movements (id, product_id, quantity, reason, at)"
                                                       " VALUES ('x4', 'd', 300, 'adjustment', 'now'),"
                                                       " ('x2', 'd', 1, 'adjustment', 'now')")),
                              DatabaseException);
                 // Shows that rows written after the failed statement still count. Of the whole
                 // block, x2 and x5 remain: 1 more for a and 1 more for d.
                 c.execute(QStringLiteral("INSERT INTO stock_movements (id, product_id, quantity, reason, at)"
                                          " VALUES ('x5', 'd', 1, 'adjustment', 'now')"));
             }));
         }},
        {"a quantity that is not an integer, then gone again",
         [](T& t, PosDao&, PosDatabase&) {
             // One real value makes SUM return a real for b. The row stays in place for the check
             // after this step and is removed in the next one.
             t.run("INSERT INTO stock_movements (id, product_id, quantity, reason, at)"
                   " VALUES ('odd', 'b', 2.5, 'adjustment', 'now')");
         }},
        {"an integer movement beside it",
         [](T& t, PosDao& dao, PosDatabase&) {
             // The integer is added while the odd row is still there. Once that row is gone, b
             // must be back to an integer sum that includes this 1.
             await(dao.adjustStock(QStringLiteral("b"), 1, QStringLiteral("adjustment"), QString()));
             t.run("DELETE FROM stock_movements WHERE id = 'odd'");
         }},
        {"a product deleted", [](T& t, PosDao&, PosDatabase&) { t.run("DELETE FROM products WHERE id = 'e'"); }},
        {"a product's movements deleted (import undo)",
         [](T& t, PosDao&, PosDatabase&) { t.run("DELETE FROM stock_movements WHERE product_id = 'c'"); }},
        {"the whole ledger deleted", [](T& t, PosDao&, PosDatabase&) { t.run("DELETE FROM stock_movements"); }},
        {"a sale after that",
         [](T&, PosDao& dao, PosDatabase&) {
             // The ledger is empty at this point, so a has to start again from 0 and end at -1,
             // with nothing kept from its old total.
             await(dao.checkout(0, {CartLine(QStringLiteral("a"), QStringLiteral("Air"), 1000, 1)}, QStringLiteral("cash"),
                                1000, std::nullopt, QStringLiteral("Ani")));
         }},
    };

    // Opened before the first step and kept to the end, so this one list has to be carried through
    // every write. A total that is off by some amount after one step would stay off in the next
    // checks.
    auto live = _dao.watchProductsWithStock();
    expectSettlesOnThePlainQuery(*live, "opening");
    ASSERT_EQ(live->value()->size(), 7u);
    for (const auto& step : steps) {
        step.write(*this, _dao, _db);
        expectSettlesOnThePlainQuery(*live, step.name);
    }
    // A list opened now reads the same.
    auto later = _dao.watchProductsWithStock();
    expectSettlesOnThePlainQuery(*later, "opening a second list");
}

TEST_P(ProductsWithStockTest, ReEmitsAfterASaleWithoutReadingTheLedgerAgain)
{
    auto live = _dao.watchProductsWithStock();
    expectSettlesOnThePlainQuery(*live, "opening");
    // Worked out before the count of steps is taken, as the sum reads the whole history of bulk
    // and would use up the allowance below.
    const qint64 bulk = ledgerOf("bulk") - 2;
    const auto steps = [this] { return await(_db.run([](Connection& c) { return c.stepsRun(); })); };
    // The measure is the difference between two readings on the same database. Anything else that
    // runs a query between them is counted too, so keep expected() and ledgerOf() out of that
    // stretch.
    const qint64 before = steps();
    await(_dao.checkout(0, {CartLine(QStringLiteral("bulk"), QStringLiteral("Gula"), 1000, 2)}, QStringLiteral("cash"),
                        2000, std::nullopt, QStringLiteral("Ani")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return live->value() && std::any_of(live->value()->begin(), live->value()->end(), [&](const auto& p) {
                       return p.product().id == QStringLiteral("bulk") && p.stock() == bulk;
                   });
        },
        5000));
    // The sale's own statements and the amended list: far less work than
    // one pass over the product's 5,000 movements.
    EXPECT_LT(steps() - before, 5000);
}

TEST_P(ProductsWithStockTest, ReceiptCountAndProductHistoryViewsSkipASaleOfOtherProducts)
{
    // Gives the receipts and the counts something to show, and each a movement whose synced flag
    // can be changed at the end.
    await(_dao.recordIncoming({StockAdjustment(QStringLiteral("a"), 4)}, QString(), QString(), QStringLiteral("r1")));
    await(_dao.recordOpname({OpnameCount(QStringLiteral("b"), 1, 1)}, QString(), QStringLiteral("o1")));
    auto receipts = _dao.watchIncomingBatches();
    auto counts = _dao.watchOpnameSessions();
    auto history = _dao.watchMovements(QStringLiteral("bulk"));
    // Opened last, so re-run after the others: its new value means they had their turn.
    auto list = _dao.watchProductsWithStock();
    expectSettlesOnThePlainQuery(*list, "opening");
    ASSERT_TRUE(QTest::qWaitFor([&] { return receipts->hasValue() && counts->hasValue() && history->hasValue(); }, 30000));
    // Made after the first values have arrived, so the counts start from 0 and cover what follows,
    // the sale included.
    QSignalSpy receiptValues(receipts.get(), &LiveQueryBase::changed);
    QSignalSpy countValues(counts.get(), &LiveQueryBase::changed);
    QSignalSpy historyValues(history.get(), &LiveQueryBase::changed);

    // 10 from the opening and 4 received, less the 2 sold below, makes 12. Like the sum of bulk
    // above, it is read before the steps are counted.
    const qint64 a = ledgerOf("a") - 2;
    const auto steps = [this] { return await(_db.run([](Connection& c) { return c.stepsRun(); })); };
    const qint64 before = steps();
    await(_dao.checkout(0, {CartLine(QStringLiteral("a"), QStringLiteral("Air"), 1000, 2)}, QStringLiteral("cash"), 2000,
                        std::nullopt, QStringLiteral("Ani")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->value()->front().stock() == a; }, 30000)); // "Air mineral" first
    // None of them read the ledger again (the history alone would read
    // some 5,000 movements, the receipts all of them).
    EXPECT_LT(steps() - before, 5000);

    // They still follow what they show.
    await(_dao.adjustStock(QStringLiteral("bulk"), 1, QStringLiteral("adjustment"), QString()));
    // The count runs since before the sale, so exactly 1 also proves that the sale of a sent no
    // new value to the history of bulk.
    ASSERT_TRUE(QTest::qWaitFor([&] { return historyValues.count() == 1; }, 30000));
    // Changes no stock, but the receipt shows whether it is still pending, so its view has to send
    // a new value.
    await(_db.run([](Connection& c) { c.execute(QStringLiteral("UPDATE stock_movements SET synced = 1 WHERE incoming_id = 'r1'")); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiptValues.count() == 1; }, 30000));
    await(_db.run([](Connection& c) { c.execute(QStringLiteral("UPDATE stock_movements SET synced = 1 WHERE opname_id = 'o1'")); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return countValues.count() == 1; }, 30000));
    // The two changes of the synced flag touched movements of a and b, so the history of bulk must
    // not have sent another value.
    EXPECT_EQ(historyValues.count(), 1);
}

// Covers the tests further down as well, since googletest expands the suite when it starts up. The
// function turns the parameter into the end of the test name, File or Memory.
INSTANTIATE_TEST_SUITE_P(Storage, ProductsWithStockTest, ::testing::Values(Storage::Memory, Storage::File),
                         [](const auto& info) { return info.param == Storage::File ? "File" : "Memory"; });

TEST_P(ProductsWithStockTest, TheProductListCarriesAnIndexKeptWhileOnlyStockMoves)
{
    auto live = _dao.watchProductList();
    const Products want = expected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->value() && same(live->value()->items(), want); }, 30000));
    // A copy, kept to be compared with later values: its index must be reused after a sale and its
    // stock figures must not move.
    const ProductList first = *live->value();
    // Returns product ids, not names, in the order the index gives them. The index yields
    // positions, which hold for the list it came with.
    auto namesOf = [](const ProductList& list, const char* query) {
        QStringList names;
        for (const int position : list.index().matching(QString::fromLatin1(query)))
            names << list[size_t(position)].product().id;
        return names;
    };
    EXPECT_EQ(namesOf(first, "kopi"), QStringList({"k1", "k2"}));
    // Stops the test if bulk cannot be found, because the checks below dereference the result of
    // byId.
    ASSERT_NE(first.byId(QStringLiteral("bulk")), nullptr);

    // A sale moves stock only: a new list, the same index.
    const qint64 bulk = ledgerOf("bulk") - 2;
    await(_dao.checkout(0, {CartLine(QStringLiteral("bulk"), QStringLiteral("Gula"), 1000, 2)}, QStringLiteral("cash"),
                        2000, std::nullopt, QStringLiteral("Ani")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->value()->byId(QStringLiteral("bulk"))->stock() == bulk; }, 30000));
    // Both checks compare the shared objects themselves, not their contents: the index is the very
    // same one, while the items are new.
    EXPECT_EQ(live->value()->sharedIndex(), first.sharedIndex());
    EXPECT_NE(live->value()->shared(), first.shared());
    EXPECT_EQ(first.byId(QStringLiteral("bulk"))->stock(), bulk + 2) << "a list once sent never changes";

    // A rename makes a new index.
    run("UPDATE products SET name = 'Kopi susu' WHERE id = 'd'");
    // An equal index would not be enough to tell here, so the wait is for a different object.
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->value()->sharedIndex() != first.sharedIndex(); }, 30000));
    EXPECT_TRUE(same(live->value()->items(), expected()));
    // The search ignores case, and d now matches by its new name. Kopi susu sorts after both kopi
    // and Kopi, so d comes last.
    EXPECT_EQ(namesOf(*live->value(), "kopi"), QStringList({"k1", "k2", "d"}));
}

// Movements whose sum leaves 64 bits (stored before the amount bound, or
// pulled from a faulty peer): that product's stock on hand alone is
// unreadable; both lists keep every product and every other stock, and a
// list opened afterwards reads the same. The product is readable again once
// its ledger sums.
TEST_P(ProductsWithStockTest, AProductWhoseLedgerOverflowsIsUnreadableAloneInBothLists)
{
    auto live = _dao.watchProductsWithStock();
    auto list = _dao.watchProductList();
    expectSettlesOnThePlainQuery(*live, "opening");
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->value().has_value(); }, 30000));

    // Two levels of optional keep two cases apart: an empty outer value means the product is not
    // in the list, and an empty inner one means it is listed but its stock cannot be read.
    const auto stockOf = [](const auto& products, const char* id) -> std::optional<std::optional<qint64>> {
        for (const auto& p : products) {
            if (p.product().id == QLatin1String(id))
                return p.checkedStock();
        }
        return std::nullopt;
    };
    // Asks for both halves at once: d is listed without a readable stock, and a still shows its
    // 10.
    const auto unreadableD = [&](const auto& products) {
        const auto d = stockOf(products, "d");
        return d && !*d && stockOf(products, "a") == std::optional<std::optional<qint64>>(10);
    };
    // d holds 5; one movement of the largest integer (the adjust pane took it once).
    run("INSERT INTO stock_movements (id, product_id, quantity, reason, at)"
        " VALUES ('huge', 'd', 9223372036854775807, 'adjustment', 'now')");
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->value() && unreadableD(*live->value()); }, 30000))
        << (live->value() ? describe(*live->value()) : std::string("nothing"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->value() && unreadableD(list->value()->items()); }, 30000));
    // The overflow must stay with the one product. An error on the query itself would take the
    // whole list away.
    EXPECT_FALSE(live->error());
    EXPECT_FALSE(list->error());

    // Any later movement of it keeps it unreadable and the lists alive.
    await(_dao.adjustStock(QStringLiteral("d"), 1, QStringLiteral("adjustment"), QString()));
    // The state of d does not change any more, so there is nothing in it to wait for. This write
    // comes after the one for d, and a reaching 11 shows that the list has moved on past both.
    await(_dao.adjustStock(QStringLiteral("a"), 1, QStringLiteral("adjustment"), QString()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return live->value() && stockOf(*live->value(), "a") == std::optional<std::optional<qint64>>(11); }, 30000));
    // The expected value is a filled outer optional around an empty inner one, so d must be listed
    // and unreadable; a missing d would not match.
    EXPECT_EQ(stockOf(*live->value(), "d"), std::optional<std::optional<qint64>>(std::optional<qint64>()));
    EXPECT_FALSE(live->error());

    // A list opened now reads the whole ledger the same way.
    auto later = _dao.watchProductsWithStock();
    // Ends on an error as well as on a value, so a failed first read shows up in the next line at
    // once and not after 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return later->value().has_value() || later->error(); }, 30000));
    ASSERT_FALSE(later->error());
    EXPECT_EQ(stockOf(*later->value(), "d"), std::optional<std::optional<qint64>>(std::optional<qint64>()));
    EXPECT_EQ(stockOf(*later->value(), "a"), std::optional<std::optional<qint64>>(11));

    // 5 from the opening plus the 1 adjusted while the sum was unreadable gives 6, so that later
    // movement must not have been lost.
    run("DELETE FROM stock_movements WHERE id = 'huge'");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return live->value() && stockOf(*live->value(), "d") == std::optional<std::optional<qint64>>(6); }, 30000));
}
