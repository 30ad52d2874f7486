/*
 * Exercises the writes that change stock (goods received, stock counts, manual adjustments,
 * setting a stock to a figure) on a store of three products, then reads the tables back with plain
 * SQL to see what was written. Database work goes through _db.run or a _dao call whose result
 * await collects, so a row is read after the write before it has finished. Refusals are checked by
 * taking tableCounts first and comparing it again after the failed call. The tests of live lists
 * open a query, write, and use waitForValue until a value meets a condition, because new values
 * arrive some time after the write.
 */
#include "data/db/tests/StoreFixture.h"

#include "data/db/engine/SqliteException.h"

#include <limits>

using namespace varnoq;
using namespace varnoq::testing;

namespace {

// Product a has a cost price and b has none, which the price tests rely on. Product c is
// untracked: receipts accept it, counts refuse it. No movements are added here, so stocks start at
// 0.
class PosDaoStockTest : public StoreFixture
{
protected:
    PosDaoStockTest()
    {
        // 3000 is the price and 2000 the cost. IncomingPriceUpdates passes the same two numbers
        // back for a and expects the row to stay untouched, so change them in both places.
        addProduct(QStringLiteral("a"), QStringLiteral("Air mineral"), 3000, true, 2000);
        addProduct(QStringLiteral("b"), QStringLiteral("beras"), 12000, true);
        addProduct(QStringLiteral("c"), QStringLiteral("Cabai"), 5000, false);
    }

    // Rows come back in rowid order, which is the order of insertion here, so rows[0] in the tests
    // is the movement written first. The condition is pasted into the SQL text, not bound, so it
    // has to be a valid SQL expression.
    std::vector<StockMovementRow> movements(const QString& where = QStringLiteral("1 = 1"))
    {
        return await(_db.run([where](Connection& c) {
            return c.selectMapped(QStringLiteral("SELECT * FROM stock_movements WHERE %1 ORDER BY rowid").arg(where), {},
                                  [](const SqlRow& r) { return StockMovementsTable().map(r); });
        }));
    }

    // The result of selectOne is dereferenced without a check, so the id must be that of an
    // existing product.
    ProductRow product(const QString& id)
    {
        return await(_db.run([id](Connection& c) {
            return ProductsTable().map(*c.selectOne(QStringLiteral("SELECT * FROM products WHERE id = ?"), {id}));
        }));
    }

    // Sets the flag with plain SQL and leaves the hlc stamps as they are. A row found with synced
    // = 0 afterwards must have been written since. The table name is formatted into the text
    // because SQL cannot bind a name as a parameter.
    void markAllSynced()
    {
        await(_db.run([](Connection& c) {
            for (const char* table : {"incoming_receipts", "opname_sessions", "opname_lines", "stock_movements", "products"})
                c.execute(QStringLiteral("UPDATE %1 SET synced = 1").arg(QLatin1String(table)));
        }));
    }
};

} // namespace

TEST_F(PosDaoStockTest, IncomingSumsPerProductInFirstSeenOrder)
{
    // b stands on two lines, 2 + 3 = 5, and is named before a. One movement per product is
    // expected, b first with 5 and then a with 1.
    const QString id = await(_dao.recordIncoming({StockAdjustment(QStringLiteral("b"), 2), StockAdjustment(QStringLiteral("a"), 1),
                                                  StockAdjustment(QStringLiteral("b"), 3)},
                                                 QStringLiteral("  "), QStringLiteral("  CV Maju  ")));
    const auto rows = movements();
    ASSERT_EQ(rows.size(), 2u);
    // A movement id is made of the kind, the receipt id and the product id. With one summed
    // movement per product, ids within a receipt cannot clash.
    EXPECT_EQ(rows[0].id, QStringLiteral("incoming:%1:b").arg(id));
    EXPECT_EQ(rows[0].quantity, 5);
    EXPECT_EQ(rows[1].id, QStringLiteral("incoming:%1:a").arg(id));
    EXPECT_EQ(rows[1].quantity, 1);
    for (const auto& m : rows) {
        EXPECT_EQ(m.reason, QStringLiteral("incoming"));
        EXPECT_EQ(m.incomingId, id);
        EXPECT_EQ(m.at, QStringLiteral("2024-03-15T03:00:00.000Z"));
        // The note given was two blanks. Text is trimmed, and what is left empty is stored as
        // null, not as an empty string; the supplier below loses its outer blanks in the same way.
        EXPECT_EQ(m.note, std::nullopt);
        EXPECT_FALSE(m.synced);
    }
    const auto receipt = await(_db.run([id](Connection& c) {
        return IncomingReceiptsTable().map(*c.selectOne(QStringLiteral("SELECT * FROM incoming_receipts WHERE id = ?"), {id}));
    }));
    EXPECT_EQ(receipt.supplier, QStringLiteral("CV Maju"));
    EXPECT_EQ(receipt.note, std::nullopt);
    EXPECT_EQ(receipt.at, QStringLiteral("2024-03-15T03:00:00.000Z"));
    EXPECT_FALSE(receipt.synced);
}

TEST_F(PosDaoStockTest, IncomingOfAnUntrackedOrUnknownProductStillMoves)
{
    // c exists but is untracked, and zzz has no product row at all. Both still get a movement, and
    // stockOf finds their sums, so goods received are not lost when the product is missing from
    // the catalogue.
    await(_dao.recordIncoming({StockAdjustment(QStringLiteral("c"), 4), StockAdjustment(QStringLiteral("zzz"), 1)},
                              QString(), QString(), QStringLiteral("demo:incoming:1")));
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("c"))), 4);
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("zzz"))), 1);
    // A receipt id given by the caller is used as it stands, colons included, so a movement id
    // cannot be split on colons to get its parts back.
    EXPECT_EQ(movements()[0].id, QStringLiteral("incoming:demo:incoming:1:c"));
}

TEST_F(PosDaoStockTest, IncomingRefusalsWriteNothing)
{
    struct Case
    {
        std::vector<StockAdjustment> adjustments;
        std::vector<ProductPriceUpdate> prices;
        QString error;
    };
    // Each case breaks one rule. The first has a valid price but no adjustment, so prices alone do
    // not make a receipt. Zero is refused as a quantity just like -1, and a price of 0 is refused
    // even beside a valid cost of 100.
    const std::vector<Case> cases = {
        {{}, {ProductPriceUpdate(QStringLiteral("a"), 3500, std::nullopt)}, QStringLiteral("no_incoming_lines")},
        {{StockAdjustment(QStringLiteral("a"), 0)}, {}, QStringLiteral("incoming_quantity")},
        {{StockAdjustment(QStringLiteral("a"), -1)}, {}, QStringLiteral("incoming_quantity")},
        {{StockAdjustment(QStringLiteral("a"), 1)}, {ProductPriceUpdate(QStringLiteral("a"), 0, 100)}, QStringLiteral("incoming_price")},
        {{StockAdjustment(QStringLiteral("a"), 1)}, {ProductPriceUpdate(QStringLiteral("a"), 100, -1)}, QStringLiteral("incoming_cost")},
    };
    const auto before = tableCounts();
    for (const auto& c : cases) {
        // The cases share the same two checks, so the expected code is added to a failure message
        // to tell which case failed.
        SCOPED_TRACE(c.error.toStdString());
        EXPECT_EQ(formatErrorOf(_dao.recordIncoming(c.adjustments, QString(), QString(), std::nullopt, c.prices)), c.error);
        EXPECT_EQ(tableCounts(), before);
    }
}

TEST_F(PosDaoStockTest, IncomingPriceUpdates)
{
    // With every product marked as synced, the flag shows below which rows the receipt wrote: it
    // must still be set on a and cleared on b.
    markAllSynced();
    const QString stampA = product(QStringLiteral("a")).hlc;
    // Price updates are applied per product and the last one counts, so b ends at 13000 without a
    // cost and nothing of 11000 and 9000 remains. The update for ghost finds no product and must
    // not create one, hence the count of 3 below.
    await(_dao.recordIncoming({StockAdjustment(QStringLiteral("a"), 1)}, QString(), QString(), std::nullopt,
                              {ProductPriceUpdate(QStringLiteral("a"), 3000, 2000), // unchanged
                               ProductPriceUpdate(QStringLiteral("b"), 11000, 9000),
                               ProductPriceUpdate(QStringLiteral("b"), 13000, std::nullopt), // replaces the one before
                               ProductPriceUpdate(QStringLiteral("ghost"), 1000, std::nullopt)}));
    const ProductRow a = product(QStringLiteral("a"));
    // An update equal to the stored values leaves the row alone. A new stamp or a cleared synced
    // flag would mark a as changed although nothing in it differs.
    EXPECT_EQ(a.hlc, stampA);
    EXPECT_TRUE(a.synced);
    const ProductRow b = product(QStringLiteral("b"));
    EXPECT_EQ(b.price, 13000);
    EXPECT_EQ(b.costPrice, std::nullopt);
    EXPECT_FALSE(b.synced);
    // The stamp on the changed product is also the one kept under the local key hlc, so the stored
    // clock and the newest row agree.
    EXPECT_EQ(b.hlc, await(_dao.readLocal(QStringLiteral("hlc"))));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM products")), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM price_changes")), 0);

    // No cost given for a product that has one: the cost is cleared.
    await(_dao.recordIncoming({StockAdjustment(QStringLiteral("a"), 1)}, QString(), QString(), std::nullopt,
                              {ProductPriceUpdate(QStringLiteral("a"), 3000, std::nullopt)}));
    EXPECT_EQ(product(QStringLiteral("a")).costPrice, std::nullopt);
    // Stamps are compared as text, so a later stamp has to sort after an earlier one.
    EXPECT_GT(product(QStringLiteral("a")).hlc, stampA);
}

TEST_F(PosDaoStockTest, AGivenIdThatExistsRollsTheWholeReceiptBack)
{
    await(_dao.recordIncoming({StockAdjustment(QStringLiteral("a"), 1)}, QString(), QString(), QStringLiteral("r1")));
    // Taken after r1 exists, so the comparison covers the second, failing receipt alone.
    const auto before = tableCounts();
    // Counts of rows would not show a changed price, so b's price is compared by itself. The
    // failing receipt carries a price of 99 for it, which has to be undone together with the
    // receipt.
    const QString priceBefore = QString::number(product(QStringLiteral("b")).price);
    // The clash on r1 comes from the database and reaches the caller as a SqliteException, unlike
    // the refusals above, which are checked through formatErrorOf.
    EXPECT_THROW(await(_dao.recordIncoming({StockAdjustment(QStringLiteral("b"), 2)}, QString(), QString(),
                                           QStringLiteral("r1"), {ProductPriceUpdate(QStringLiteral("b"), 99, std::nullopt)})),
                 SqliteException);
    EXPECT_EQ(tableCounts(), before);
    EXPECT_EQ(QString::number(product(QStringLiteral("b")).price), priceBefore);
}

TEST_F(PosDaoStockTest, OpnameWritesLinesAndOnlyChangedMovements)
{
    // Moves the clock off its starting time, so the 03:01 expected on the movement below can come
    // from the moment of the count alone.
    _clock->advance(std::chrono::minutes(1));
    // The numbers of a count are the amount counted and the difference to book. The difference is
    // stored as given: the ledger is empty here, yet b counted as 7 keeps its -3. Product a was
    // counted without a difference, so it gets a line but no movement.
    const QString id = await(_dao.recordOpname({OpnameCount(QStringLiteral("b"), 7, -3), OpnameCount(QStringLiteral("a"), 4, 0)},
                                               QStringLiteral(" rak depan ")));
    const auto lines = await(_db.run([id](Connection& c) {
        return c.selectMapped(QStringLiteral("SELECT * FROM opname_lines WHERE opname_id = ? ORDER BY line_no"), {id},
                              [](const SqlRow& r) { return OpnameLinesTable().map(r); });
    }));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].productId, QStringLiteral("b"));
    EXPECT_EQ(lines[0].counted, 7);
    EXPECT_EQ(lines[0].quantity, -3);
    // Lines are numbered from 0 in the order given, so a, the second one, has number 1.
    EXPECT_EQ(lines[1].lineNo, 1);
    const auto rows = movements();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, QStringLiteral("opname:%1:b").arg(id));
    EXPECT_EQ(rows[0].quantity, -3);
    EXPECT_EQ(rows[0].reason, QStringLiteral("opname"));
    EXPECT_EQ(rows[0].opnameId, id);
    EXPECT_EQ(rows[0].note, QStringLiteral("rak depan"));
    EXPECT_EQ(rows[0].at, QStringLiteral("2024-03-15T03:01:00.000Z"));
}

TEST_F(PosDaoStockTest, OpnameRefusalsWriteNothing)
{
    struct Case
    {
        std::vector<OpnameCount> counts;
        QString error;
    };
    // One bad line refuses the whole count: a is valid beside c in the fifth case, yet nothing is
    // written. A product that does not exist gets the same code as an untracked one, whereas a
    // receipt takes both.
    const std::vector<Case> cases = {
        {{}, QStringLiteral("no_opname_lines")},
        {{OpnameCount(QStringLiteral("a"), -1, 0)}, QStringLiteral("opname_count")},
        {{OpnameCount(QStringLiteral("a"), 1, 0), OpnameCount(QStringLiteral("a"), 2, 1)}, QStringLiteral("duplicate_opname_product")},
        // The counted check of a line comes before the duplicate check.
        {{OpnameCount(QStringLiteral("a"), 1, 0), OpnameCount(QStringLiteral("a"), -2, 1)}, QStringLiteral("opname_count")},
        {{OpnameCount(QStringLiteral("a"), 1, 0), OpnameCount(QStringLiteral("c"), 2, 0)}, QStringLiteral("opname_untracked_product")},
        {{OpnameCount(QStringLiteral("nope"), 1, 1)}, QStringLiteral("opname_untracked_product")},
    };
    const auto before = tableCounts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        EXPECT_EQ(formatErrorOf(_dao.recordOpname(c.counts, QString())), c.error);
        EXPECT_EQ(tableCounts(), before);
    }
}

TEST_F(PosDaoStockTest, AdjustStock)
{
    const auto before = tableCounts();
    // The refusal of a zero amount is a finished sentence for the user, not a code such as those
    // for receipts and counts.
    EXPECT_EQ(formatErrorOf(_dao.adjustStock(QStringLiteral("a"), 0, QStringLiteral("damaged"), QString())),
              QStringLiteral("Jumlah tidak boleh nol."));
    EXPECT_EQ(tableCounts(), before);

    await(_dao.adjustStock(QStringLiteral("a"), -2, QStringLiteral("damaged"), QStringLiteral(" pecah ")));
    await(_dao.adjustStock(QStringLiteral("a"), 1, QStringLiteral("return"), QStringLiteral("   ")));
    const auto rows = movements();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id.size(), 36);
    EXPECT_EQ(rows[0].quantity, -2);
    EXPECT_EQ(rows[0].reason, QStringLiteral("damaged"));
    EXPECT_EQ(rows[0].note, QStringLiteral("pecah"));
    // A manual adjustment belongs to no sale, receipt or count, so all three references stay null.
    // Its id is not built from a parent either, and two adjustments of one product must get
    // different ids.
    EXPECT_EQ(rows[0].saleId, std::nullopt);
    EXPECT_EQ(rows[0].incomingId, std::nullopt);
    EXPECT_EQ(rows[0].opnameId, std::nullopt);
    EXPECT_EQ(rows[1].note, std::nullopt);
    EXPECT_NE(rows[0].id, rows[1].id);
    // -2 + 1 = -1: a stock may go below zero and is not cut off at 0. Product b has no movements
    // and reads as 0, not as an error.
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("a"))), -1);
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("b"))), 0);
}

TEST_F(PosDaoStockTest, ProductsWithStockListsEveryProductAndFollowsTheLedger)
{
    // Makes c inactive as well as untracked, to show that neither takes a product off this list.
    await(_db.run([](Connection& c) { c.execute(QStringLiteral("UPDATE products SET active = 0 WHERE id = 'c'")); }));
    addMovement(QStringLiteral("open:a"), QStringLiteral("a"), 10);
    auto live = _dao.watchProductsWithStock();
    ASSERT_TRUE(waitForValue(*live, [](const std::vector<StockedProduct>& list) { return list.size() == 3; }));
    const auto& list = *live->value();
    EXPECT_EQ(list[0].product().id, QStringLiteral("a"));
    EXPECT_EQ(list[1].product().id, QStringLiteral("b")); // "beras" sorts between without case
    EXPECT_EQ(list[2].product().id, QStringLiteral("c"));
    EXPECT_EQ(list[0].stock(), 10);
    EXPECT_TRUE(list[0].tracked());
    EXPECT_FALSE(list[2].tracked());
    EXPECT_FALSE(list[2].product().active);
    EXPECT_EQ(list[0].lastOpnameAt(), std::nullopt);

    _clock->advance(std::chrono::hours(1));
    // A count without a difference writes no movement, so it changes the time of the last count
    // and leaves the stock at 10. The adjustment then gives 10 - 4 = 6.
    await(_dao.recordOpname({OpnameCount(QStringLiteral("a"), 10, 0)}, QString()));
    await(_dao.adjustStock(QStringLiteral("a"), -4, QStringLiteral("expired"), QString()));
    // The two writes may reach the list one after the other, so the wait asks for stock and count
    // time together and lets a value with just one of them pass by.
    ASSERT_TRUE(waitForValue(*live, [](const std::vector<StockedProduct>& l) {
        return l.size() == 3 && l[0].stock() == 6 && l[0].lastOpnameAt() == QStringLiteral("2024-03-15T04:00:00.000Z");
    }));
}

TEST_F(PosDaoStockTest, MovementsOfAProductNewestFirst)
{
    addMovement(QStringLiteral("open:a"), QStringLiteral("a"), 10);
    _clock->advance(std::chrono::minutes(1));
    await(_dao.adjustStock(QStringLiteral("a"), 2, QStringLiteral("adjustment"), QString()));
    // Written last but for another product: it would raise the size to 3 if the list did not keep
    // to product a.
    addMovement(QStringLiteral("open:b"), QStringLiteral("b"), 3);
    auto live = _dao.watchMovements(QStringLiteral("a"));
    ASSERT_TRUE(waitForValue(*live, [](const std::vector<StockMovementRow>& m) {
        return m.size() == 2 && m[0].quantity == 2 && m[1].id == QStringLiteral("open:a");
    }));
}

TEST_F(PosDaoStockTest, OpnameSessionsGroupLinesAndFollowSyncState)
{
    auto live = _dao.watchOpnameSessions();
    const QString first = await(_dao.recordOpname({OpnameCount(QStringLiteral("a"), 5, 0)}, QString(), QStringLiteral("o1")));
    _clock->advance(std::chrono::minutes(1));
    const QString second = await(_dao.recordOpname({OpnameCount(QStringLiteral("b"), 4, 2), OpnameCount(QStringLiteral("a"), 5, -3)},
                                                   QStringLiteral("sore"), QStringLiteral("o2")));
    ASSERT_TRUE(waitForValue(*live, [](const std::vector<OpnameSession>& s) { return s.size() == 2; }));
    {
        const auto& sessions = *live->value();
        EXPECT_EQ(sessions[0].id(), second);
        EXPECT_EQ(sessions[0].note(), QStringLiteral("sore"));
        // Stops the test here if the size is wrong, as the lines below index into the list.
        ASSERT_EQ(sessions[0].lines().size(), 2);
        EXPECT_EQ(sessions[0].lines()[0].productName(), QStringLiteral("beras"));
        EXPECT_EQ(sessions[0].lines()[1].quantity(), -3);
        // Counts lines whose difference is not zero: 2 and -3 give 2, while the single line of the
        // first count has 0 and gives 0.
        EXPECT_EQ(sessions[0].changedCount(), 2);
        EXPECT_TRUE(sessions[0].pending());
        EXPECT_EQ(sessions[1].id(), first);
        EXPECT_EQ(sessions[1].changedCount(), 0);
        EXPECT_TRUE(sessions[1].pending());
    }

    // Synced count and lines; the second count's changed line still waits for its movement.
    markAllSynced();
    await(_db.run([](Connection& c) {
        // With everything else synced, one unsynced movement is enough to keep o2 pending. The
        // first count has no movement at all and must no longer be pending.
        c.execute(QStringLiteral("UPDATE stock_movements SET synced = 0 WHERE id = 'opname:o2:a'"));
        // Without its product row, the line for b shows the product id in place of the name.
        c.execute(QStringLiteral("DELETE FROM products WHERE id = 'b'"));
    }));
    ASSERT_TRUE(waitForValue(*live, [](const std::vector<OpnameSession>& s) {
        return s.size() == 2 && s[0].pending() && !s[1].pending() && s[0].lines()[0].productName() == QStringLiteral("b");
    }));
    // A missing movement of a changed line counts as not pushed.
    await(_db.run([](Connection& c) { c.execute(QStringLiteral("DELETE FROM stock_movements WHERE id = 'opname:o2:a'")); }));
    // The session was pending before the movement was deleted, so waiting for that alone could be
    // met by the old value. The changed note marks a value read after the deletion.
    await(_db.run([](Connection& c) { c.execute(QStringLiteral("UPDATE opname_sessions SET note = 'x' WHERE id = 'o2'")); }));
    ASSERT_TRUE(waitForValue(*live, [](const std::vector<OpnameSession>& s) {
        return s.size() == 2 && s[0].note() == QStringLiteral("x") && s[0].pending();
    }));
}

TEST_F(PosDaoStockTest, IncomingBatchesGroupMovementsAndFollowSyncState)
{
    auto live = _dao.watchIncomingBatches();
    await(_dao.recordIncoming({StockAdjustment(QStringLiteral("b"), 2), StockAdjustment(QStringLiteral("a"), 3)}, QStringLiteral("nota 5"),
                              QStringLiteral("CV Maju"), QStringLiteral("r1")));
    _clock->advance(std::chrono::minutes(1));
    await(_dao.recordIncoming({StockAdjustment(QStringLiteral("gone"), 1)}, QString(), QString(), QStringLiteral("r2")));
    // A receipt without movements is not listed.
    await(_db.run([](Connection& c) {
        // r3 has the latest time, so it would stand first if a receipt without lines were listed.
        c.insert(IncomingReceiptsTable(), IncomingReceiptsCompanion::insert(QStringLiteral("r3"), QStringLiteral("2024-03-16T00:00:00.000Z")));
    }));
    ASSERT_TRUE(waitForValue(*live, [](const std::vector<IncomingBatch>& b) { return b.size() == 2; }));
    {
        const auto& batches = *live->value();
        EXPECT_EQ(batches[0].id(), QStringLiteral("r2"));
        EXPECT_EQ(batches[0].lines()[0].productName(), QStringLiteral("gone"));
        EXPECT_EQ(batches[1].id(), QStringLiteral("r1"));
        EXPECT_EQ(batches[1].supplier(), QStringLiteral("CV Maju"));
        EXPECT_EQ(batches[1].note(), QStringLiteral("nota 5"));
        ASSERT_EQ(batches[1].lines().size(), 2);
        // Lines come by movement id, i.e. by product id.
        EXPECT_EQ(batches[1].lines()[0].productName(), QStringLiteral("Air mineral"));
        EXPECT_EQ(batches[1].lines()[1].productName(), QStringLiteral("beras"));
        EXPECT_EQ(batches[1].units(), 5);
        EXPECT_TRUE(batches[1].pending());
    }
    markAllSynced();
    // One unsynced movement makes the whole of r1 pending again, while r2 stays synced.
    await(_db.run([](Connection& c) { c.execute(QStringLiteral("UPDATE stock_movements SET synced = 0 WHERE id = 'incoming:r1:b'")); }));
    ASSERT_TRUE(waitForValue(*live, [](const std::vector<IncomingBatch>& b) {
        return b.size() == 2 && !b[0].pending() && b[1].pending();
    }));
}

// Stock writes beyond the amount bound are refused with its sentence and
// write nothing; a "set" on a ledger of -1 no longer reaches a signed
// overflow, and a ledger whose sum leaves 64 bits (older data) refuses a set
// instead of failing the statement.
TEST_F(PosDaoStockTest, StockAmountsBeyondTheBoundAreRefusedAndWriteNothing)
{
    const QString tooLarge = QStringLiteral("Angka terlalu besar. Paling besar 999.999.999.999.");
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    // From a ledger of -1, setting the largest integer would need a difference one above what 64
    // bits hold.
    addMovement(QStringLiteral("open:a"), QStringLiteral("a"), -1);
    const auto before = tableCounts();
    EXPECT_EQ(formatErrorOf(_dao.setStockTo(QStringLiteral("a"), max, QStringLiteral("adjustment"), QString())), tooLarge);
    EXPECT_EQ(formatErrorOf(_dao.adjustStock(QStringLiteral("a"), max, QStringLiteral("adjustment"), QString())), tooLarge);
    EXPECT_EQ(formatErrorOf(_dao.adjustStock(QStringLiteral("a"), -max, QStringLiteral("damaged"), QString())), tooLarge);
    // The first amount past the bound of 999,999,999,999. The cases around it use the largest
    // integer, also as a negative, to show that the bound holds in both directions.
    EXPECT_EQ(formatErrorOf(_dao.recordIncoming({StockAdjustment(QStringLiteral("a"), 1'000'000'000'000)}, QString(),
                                                QString())),
              tooLarge);
    EXPECT_EQ(formatErrorOf(_dao.recordOpname({OpnameCount(QStringLiteral("a"), max, max)}, QString())), tooLarge);
    EXPECT_EQ(tableCounts(), before);

    // At the bound it is taken.
    EXPECT_EQ(await(_dao.setStockTo(QStringLiteral("a"), 999'999'999'999, QStringLiteral("adjustment"), QString())),
              1'000'000'000'000);
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("a"))), 999'999'999'999);

    // A ledger that no longer sums: the set is refused, nothing is written.
    addMovement(QStringLiteral("old:1"), QStringLiteral("b"), max);
    addMovement(QStringLiteral("old:2"), QStringLiteral("b"), 1);
    // Taken again after the two planted movements, which would otherwise show up as a difference.
    const auto beforeSet = tableCounts();
    // 5 is well within the bound. The refusal comes from reading the current stock, the largest
    // integer plus 1, without which no difference can be worked out.
    EXPECT_EQ(formatErrorOf(_dao.setStockTo(QStringLiteral("b"), 5, QStringLiteral("adjustment"), QString())),
              QStringLiteral("Stok produk ini tidak terbaca, jadi tidak bisa diatur ke angka tertentu."));
    EXPECT_EQ(tableCounts(), beforeSet);
}
