/*
 * Checks what checkout and voidSale write to the store and what they refuse. A checkout records
 * the sale, its lines and, for tracked products, stock movements; a void adds opposite movements
 * instead of deleting anything, and stock is the sum of the movements. Most tests sell through the
 * fixture's helpers, then read the rows back with SQL or through the DAO. Refusals are checked by
 * comparing table counts from before and after, since a failed call must leave nothing behind.
 * Times come from the fixture's clock, which a test moves itself where order or day matters.
 */
#include "data/db/tests/StoreFixture.h"

#include "data/db/engine/SqliteException.h"

#include "core/Amounts.h"

#include <QCryptographicHash>

#include <limits>

using namespace varnoq;
using namespace varnoq::testing;

namespace {

// The three products cover the combinations the tests need: kopi is tracked with a cost price, teh
// is untracked with a cost price, and roti is tracked without one. Opening movements give kopi 20
// and roti 10; teh has no movement and so a stock of 0.
class PosDaoSalesTest : public StoreFixture
{
protected:
    PosDaoSalesTest()
    {
        addProduct(QStringLiteral("kopi"), QStringLiteral("Kopi"), 5000, true, 3000);
        addProduct(QStringLiteral("teh"), QStringLiteral("Teh"), 4000, false, 1500);
        addProduct(QStringLiteral("roti"), QStringLiteral("Roti"), 8000, true);
        addMovement(QStringLiteral("open:kopi"), QStringLiteral("kopi"), 20);
        addMovement(QStringLiteral("open:roti"), QStringLiteral("roti"), 10);
    }

    // Sells for cash without discount or staff id and returns the sale's id. An error in checkout
    // comes out of await as an exception, which the duplicate id test relies on.
    QString cashSale(const std::vector<CartLine>& lines, qint64 paid, const CheckoutOptions& options = {})
    {
        return await(_dao.checkout(0, lines, QStringLiteral("cash"), paid, std::nullopt, QStringLiteral("Ani"), options));
    }

    // Sorted by rowid and so in the order of writing: a sale's own movements come before those of
    // its void, and the tests use the indexes that way.
    std::vector<StockMovementRow> movementsOfSale(const QString& saleId)
    {
        return await(_db.run([saleId](Connection& c) {
            return c.selectMapped(QStringLiteral("SELECT * FROM stock_movements WHERE sale_id = ? ORDER BY rowid"),
                                  {saleId}, [](const SqlRow& r) { return StockMovementsTable().map(r); });
        }));
    }

    // The sale must exist, because the row found is dereferenced directly.
    SaleRow saleRow(const QString& saleId)
    {
        return await(_db.run([saleId](Connection& c) {
            return SalesTable().map(*c.selectOne(QStringLiteral("SELECT * FROM sales WHERE id = ?"), {saleId}));
        }));
    }

    // The usage text is kept in the store's meta data. Checkout reads its number of tills to
    // decide whether a queue number needs a code.
    void setUsage(const QString& json) { await(_dao.writeMeta(QStringLiteral("usage"), json)); }

    // Local noon of a day, so that the sale falls well inside that local day.
    void setLocalTime(const QDate& day, const QTime& time)
    {
        // The clock runs in UTC, so the local time is converted first. Callers also pass the edges
        // of a day, such as 00:00:01 and 23:59:59, to test where the queue numbers start again.
        _clock->set(QDateTime(day, time, Qt::LocalTime).toUTC());
    }
};

// A kopi line at the product's own price, so a sale of n costs n x 5000. Zero and negative
// quantities pass through unchanged for the refusal tests.
CartLine kopi(qint64 quantity)
{
    return CartLine(QStringLiteral("kopi"), QStringLiteral("Kopi"), 5000, quantity);
}

} // namespace

TEST_F(PosDaoSalesTest, TwoLinesOfOneTrackedProductGiveOneMovementAndTheVoidGivesItBack)
{
    // The quantities 2 and 3 stay separate as sale lines but are added up per product for the
    // stock. The movement's id is made of sale and product, so a second movement for kopi in this
    // sale would have the same id.
    const QString id = cashSale({kopi(2), kopi(3)}, 25000, {.saleId = QStringLiteral("s1")});
    EXPECT_EQ(id, QStringLiteral("s1"));
    const auto items = await(_dao.saleItems(id));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].lineNo, 0);
    EXPECT_EQ(items[0].quantity, 2);
    EXPECT_EQ(items[1].lineNo, 1);
    EXPECT_EQ(items[1].quantity, 3);
    // The line carries no cost price; checkout copies it from the product into the sale line.
    EXPECT_EQ(items[0].costPrice, 3000);

    auto movements = movementsOfSale(id);
    ASSERT_EQ(movements.size(), 1u);
    EXPECT_EQ(movements[0].id, QStringLiteral("sale:s1:kopi"));
    EXPECT_EQ(movements[0].quantity, -5);
    EXPECT_EQ(movements[0].reason, QStringLiteral("sale"));
    EXPECT_EQ(movements[0].at, saleRow(id).createdAt);
    EXPECT_FALSE(movements[0].synced);
    // 20 opening - 5 sold = 15.
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("kopi"))), 15);

    // With the clock moved on, the void's movement must show the time of voiding, 03:05, and not
    // that of the sale at 03:00.
    _clock->advance(std::chrono::minutes(5));
    EXPECT_TRUE(await(_dao.voidSale(id, QStringLiteral("Salah input"))));
    movements = movementsOfSale(id);
    ASSERT_EQ(movements.size(), 2u);
    EXPECT_EQ(movements[1].id, QStringLiteral("void:s1:kopi"));
    EXPECT_EQ(movements[1].quantity, 5);
    EXPECT_EQ(movements[1].reason, QStringLiteral("void"));
    EXPECT_EQ(movements[1].at, QStringLiteral("2024-03-15T03:05:00.000Z"));
    // The void's +5 cancels the sale's -5, and both rows stay as a record.
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("kopi"))), 20);
}

TEST_F(PosDaoSalesTest, CustomAndUntrackedLinesAreRecordedWithoutMovements)
{
    // The total is 2 x 1000 + 4000 + 8000 = 14000. The custom line belongs to no product, so it
    // has neither a cost price nor stock to move.
    const QString id = cashSale({CartLine(QStringLiteral("custom:x1"), QStringLiteral("Es batu"), 1000, 2),
                                 CartLine(QStringLiteral("teh"), QStringLiteral("Teh"), 4000, 1),
                                 CartLine(QStringLiteral("roti"), QStringLiteral("Roti"), 8000, 1)},
                                14000);
    const auto items = await(_dao.saleItems(id));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].productId, QStringLiteral("custom:x1"));
    EXPECT_EQ(items[0].costPrice, std::nullopt);
    // The cost price is recorded whether or not the product is tracked; tracking decides about the
    // movement alone.
    EXPECT_EQ(items[1].costPrice, 1500);
    EXPECT_EQ(items[2].costPrice, std::nullopt);
    const auto movements = movementsOfSale(id);
    ASSERT_EQ(movements.size(), 1u);
    EXPECT_EQ(movements[0].productId, QStringLiteral("roti"));
}

TEST_F(PosDaoSalesTest, WritesTheSaleRowFromProfileCallerAndClock)
{
    // The rate is in basis points: 1100 is 11 %. The last argument says whether prices already
    // include the tax; here it is added on top.
    setProfile(QStringLiteral("retail"), 1100, false);
    // The price comes from the cart line and not from the product: teh is sold at 1000 although
    // its product says 4000. Net is 2 x 5000 + 1000 - 1000 discount = 10000.
    const QString id = await(_dao.checkout(1000, {kopi(2), CartLine(QStringLiteral("teh"), QStringLiteral("Teh"), 1000, 1)},
                                           QStringLiteral("cash"), 20000, QStringLiteral("st-1"), QStringLiteral("Budi"),
                                           {.orderType = QStringLiteral("take_away"), .tableLabel = QStringLiteral("7"),
                                            .note = QStringLiteral("tanpa gula")}));
    // No sale id was passed, so checkout made one itself: 36 characters, the length of a UUID
    // written with hyphens.
    EXPECT_EQ(id.size(), 36);
    const SaleRow sale = saleRow(id);
    EXPECT_EQ(sale.createdAt, QStringLiteral("2024-03-15T03:00:00.000Z"));
    EXPECT_EQ(sale.discount, 1000);
    EXPECT_EQ(sale.taxMinor, 1100); // net 10,000 at 11 % added
    EXPECT_EQ(sale.total, 11100);
    // The sale keeps the amount handed over, not the amount due, so the change can be worked out
    // later: 20000 - 11100 = 8900.
    EXPECT_EQ(sale.paid, 20000);
    EXPECT_EQ(sale.method, QStringLiteral("cash"));
    EXPECT_EQ(sale.taxRateBp, 1100);
    EXPECT_FALSE(sale.taxInclusive);
    EXPECT_EQ(sale.orderType, QStringLiteral("take_away"));
    EXPECT_EQ(sale.tableLabel, QStringLiteral("7"));
    EXPECT_EQ(sale.note, QStringLiteral("tanpa gula"));
    EXPECT_EQ(sale.staffId, QStringLiteral("st-1"));
    EXPECT_EQ(sale.staffName, QStringLiteral("Budi"));
    EXPECT_EQ(sale.queueNo, std::nullopt);
    EXPECT_EQ(sale.queueCode, std::nullopt);
    EXPECT_FALSE(sale.synced);
}

TEST_F(PosDaoSalesTest, TaxIncludedAndNoProfileDefaults)
{
    // Without a profile row: rate 0, tax included, order type dine_in.
    SaleRow sale = saleRow(cashSale({kopi(2)}, 10000));
    EXPECT_EQ(sale.taxRateBp, 0);
    EXPECT_TRUE(sale.taxInclusive);
    EXPECT_EQ(sale.taxMinor, 0);
    EXPECT_EQ(sale.total, 10000);
    EXPECT_EQ(sale.orderType, QStringLiteral("dine_in"));

    setProfile(QStringLiteral("retail"), 1100, true);
    sale = saleRow(cashSale({kopi(2)}, 10000));
    // The tax is taken out of the price: 10000 x 1100 / 11100 = 990.99, rounded to 991. The total
    // stays at 10000.
    EXPECT_EQ(sale.taxMinor, 991);
    EXPECT_EQ(sale.total, 10000);
}

TEST_F(PosDaoSalesTest, PaymentRules)
{
    setProfile(QStringLiteral("retail"), 1100, false); // 10,000 net is 11,100 due
    struct Case
    {
        const char* method;
        qint64 paid;
        const char* error;
    };
    const Case cases[] = {
        {"cash", 11100, "<none>"},
        {"cash", 50000, "<none>"},
        {"non_cash", 11100, "<none>"},
        {"non_cash", 11101, "Pembayaran non-tunai harus pas."},
        {"non_cash", 11099, "Pembayaran kurang."},
        {"cash", 11099, "Pembayaran kurang."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.method)).arg(c.paid).toStdString());
        EXPECT_EQ(formatErrorOf(_dao.checkout(0, {kopi(2)}, QString::fromLatin1(c.method), c.paid, std::nullopt,
                                              QStringLiteral("Ani"))),
                  QString::fromUtf8(c.error));
    }
    // The overpaid cash sale is stored with the 50000 handed over.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM sales WHERE paid = 50000")), 1);
}

TEST_F(PosDaoSalesTest, EveryRefusalWritesNothing)
{
    // The food and beverage mode with two tills makes a checkout take a queue number and a code.
    // The payment cases therefore fail after something has been written, and that must be undone.
    setProfile(QStringLiteral("fnb"), 0, true);
    setUsage(QStringLiteral("{\"tills\":2,\"staff\":0}"));
    struct Case
    {
        qint64 discount;
        std::vector<CartLine> lines;
        QString method;
        qint64 paid;
        QString error;
    };
    // Each case breaks one rule and meets those checked before it, so the message shows which
    // check refused. A discount of 10001 is one more than the subtotal of 2 x 5000; the paid
    // amount of 0 there does not matter, because the discount is checked first.
    const std::vector<Case> cases = {
        {0, {}, QStringLiteral("cash"), 0, QStringLiteral("Keranjang masih kosong.")},
        {10001, {kopi(2)}, QStringLiteral("cash"), 0, QStringLiteral("Diskon melebihi total.")},
        {-500, {kopi(2)}, QStringLiteral("cash"), 20000, QStringLiteral("Diskon tidak boleh negatif.")},
        {0, {kopi(0)}, QStringLiteral("cash"), 20000, QStringLiteral("Jumlah barang minimal 1.")},
        {0, {kopi(1), kopi(-2)}, QStringLiteral("cash"), 20000, QStringLiteral("Jumlah barang minimal 1.")},
        {0,
         {CartLine(QStringLiteral("kopi"), QStringLiteral("Kopi"), -5000, 1)},
         QStringLiteral("cash"),
         0,
         QStringLiteral("Harga barang tidak boleh negatif.")},
        // Inside the transaction, after the queue number and code were taken.
        {0, {kopi(2)}, QStringLiteral("cash"), 9999, QStringLiteral("Pembayaran kurang.")},
        {0, {kopi(2)}, QStringLiteral("non_cash"), 10001, QStringLiteral("Pembayaran non-tunai harus pas.")},
    };
    // Taken once before the loop, so a row left behind by one case also fails the cases after it.
    const auto before = tableCounts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        EXPECT_EQ(formatErrorOf(_dao.checkout(c.discount, c.lines, c.method, c.paid, std::nullopt, QStringLiteral("Ani"))),
                  c.error);
        EXPECT_EQ(tableCounts(), before);
    }
    // The queue note written by the failed checkouts was rolled back too.
    EXPECT_EQ(await(_dao.readLocal(QStringLiteral("queuePrefixed"))), std::nullopt);
}

// The store's own door holds every figure of a sale to the amount bound,
// whatever screen sent it: the sale, its movements and the cart note stay
// as they were.
TEST_F(PosDaoSalesTest, FiguresBeyondTheAmountBoundAreRefusedAndWriteNothing)
{
    setProfile(QStringLiteral("retail"), 1100, false); // tax added on top
    await(_dao.writeLocal(QStringLiteral("cart"), QStringLiteral("[\"kopi\"]")));
    // The smallest amount that must be refused.
    const qint64 beyond = kAmountLimit + 1;
    // Paying the largest 64-bit value rules out "Pembayaran kurang." as the reason. It is itself
    // beyond the bound, so the last case uses a small price to test the tendered amount alone.
    const qint64 most = std::numeric_limits<qint64>::max();
    const auto line = [](qint64 price, qint64 quantity) {
        return CartLine(QStringLiteral("kopi"), QStringLiteral("Kopi"), price, quantity);
    };
    struct Case
    {
        const char* what;
        qint64 discount;
        std::vector<CartLine> lines;
        qint64 paid;
    };
    // The parts are tested as well as the results. 1'000'000 x 1'000'000 is 10^12, one more than
    // the bound named in the message, though both factors are small. The cases past 64 bits would
    // wrap round if multiplied or added before checking: 2 x most overflows, and so does the third
    // addition of most / 2.
    const std::vector<Case> cases = {
        {"price", 0, {line(beyond, 1)}, most},
        {"quantity", 0, {line(1, beyond)}, most},
        {"line total", 0, {line(1'000'000, 1'000'000)}, most},
        {"line total past 64 bits", 0, {line(most, 2)}, most},
        {"total of the lines", 0, {line(600'000'000'000, 1), line(600'000'000'000, 1)}, most},
        {"sum past 64 bits", 0, {line(most / 2, 1), line(most / 2, 1), line(most / 2, 1)}, most},
        {"discount", beyond, {line(5000, 1)}, most},
        {"due after tax", 0, {line(kAmountLimit, 1)}, most},
        {"tendered", 0, {line(5000, 1)}, beyond},
    };
    const auto before = tableCounts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Shows whether the cart note's edit was called. It must not even run for a refused sale,
        // or the caller could clear the cart on screen without a sale having been made.
        bool edited = false;
        CheckoutOptions options{.noteKey = QStringLiteral("cart"), .noteEdit = [&edited](const std::optional<QString>&) {
                                    edited = true;
                                    return std::optional<QString>(QStringLiteral("[]"));
                                }};
        EXPECT_EQ(formatErrorOf(_dao.checkout(c.discount, c.lines, QStringLiteral("cash"), c.paid, std::nullopt,
                                              QStringLiteral("Ani"), options)),
                  QStringLiteral("Total keranjang terlalu besar. Paling besar Rp999.999.999.999."));
        EXPECT_EQ(tableCounts(), before);
        EXPECT_FALSE(edited);
        EXPECT_EQ(await(_dao.readLocal(QStringLiteral("cart"))), QStringLiteral("[\"kopi\"]"));
    }
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("kopi"))), 20);
    // At the bound itself the sale goes through.
    setProfile(QStringLiteral("retail"), 0, true);
    // Without added tax the amount due equals the bound, so this tests that the limit itself is
    // allowed. At the 11 % used above the same line would be refused.
    EXPECT_EQ(formatErrorOf(_dao.checkout(0, {line(kAmountLimit, 1)}, QStringLiteral("cash"), kAmountLimit,
                                          std::nullopt, QStringLiteral("Ani"))),
              QStringLiteral("<none>"));
}

TEST_F(PosDaoSalesTest, ADiscountEqualToTheSubtotalIsAccepted)
{
    // 10000 is the whole subtotal of 2 x 5000. Nothing is due, so a non-cash payment of 0 is
    // exact.
    const QString id = await(_dao.checkout(10000, {kopi(2)}, QStringLiteral("non_cash"), 0, std::nullopt, QStringLiteral("Ani")));
    EXPECT_EQ(saleRow(id).total, 0);
}

TEST_F(PosDaoSalesTest, AnExistingSaleIdFailsAndWritesNothing)
{
    cashSale({kopi(1)}, 5000, {.saleId = QStringLiteral("dup")});
    const auto before = tableCounts();
    // The 30000 paid covers the 23000 due, so the payment check passes and the database refuses
    // the repeated id. The cart differs from the first one, so any line or roti movement written
    // before the error would show below.
    EXPECT_THROW(cashSale({kopi(3), CartLine(QStringLiteral("roti"), QStringLiteral("Roti"), 8000, 1)}, 30000,
                          {.saleId = QStringLiteral("dup")}),
                 SqliteException);
    EXPECT_EQ(tableCounts(), before);
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("roti"))), 10);
}

TEST_F(PosDaoSalesTest, FoodAndBeverageQueueNumbersPerLocalDay)
{
    // No usage is set, so the store counts as having one till and the numbers carry no code.
    setProfile(QStringLiteral("fnb"), 0, true);
    setLocalTime(QDate(2024, 3, 15), QTime(0, 0, 1));
    const QString first = cashSale({kopi(1)}, 5000);
    setLocalTime(QDate(2024, 3, 15), QTime(12, 0));
    const QString second = cashSale({kopi(1)}, 5000);
    EXPECT_EQ(saleRow(first).queueNo, 1);
    EXPECT_EQ(saleRow(second).queueNo, 2);
    EXPECT_EQ(saleRow(second).queueCode, std::nullopt);

    // A voided sale keeps its number and the next sale still counts on.
    EXPECT_TRUE(await(_dao.voidSale(second, QStringLiteral("batal"))));
    // The last second of the day still belongs to the 15th and gets number 3; midnight below
    // starts again at 1. If numbers were taken from the count of live sales, the void would make
    // this one 2 and give it out twice.
    setLocalTime(QDate(2024, 3, 15), QTime(23, 59, 59));
    EXPECT_EQ(saleRow(cashSale({kopi(1)}, 5000)).queueNo, 3);

    setLocalTime(QDate(2024, 3, 16), QTime(0, 0));
    EXPECT_EQ(saleRow(cashSale({kopi(1)}, 5000)).queueNo, 1);

    // Back in retail mode: no number, no code.
    setProfile(QStringLiteral("retail"), 0, true);
    const SaleRow retail = saleRow(cashSale({kopi(1)}, 5000));
    EXPECT_EQ(retail.queueNo, std::nullopt);
    EXPECT_EQ(retail.queueCode, std::nullopt);
}

TEST_F(PosDaoSalesTest, QueueCodeStartsWithASecondTillAndStays)
{
    setProfile(QStringLiteral("fnb"), 0, true);
    // With one till the plain number is enough, and no note is kept that codes have been used.
    setUsage(QStringLiteral("{\"tills\":1,\"staff\":0}"));
    EXPECT_EQ(saleRow(cashSale({kopi(1)}, 5000)).queueCode, std::nullopt);
    EXPECT_EQ(await(_dao.readLocal(QStringLiteral("queuePrefixed"))), std::nullopt);

    setUsage(QStringLiteral("{\"tills\":2,\"staff\":0}"));
    // The code is the first two hex digits, in upper case, of the SHA-256 of the till's reference.
    // It is thus the same for each sale of a till without being stored with the settings.
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash("till-test", QCryptographicHash::Sha256).toHex().left(2)).toUpper();
    EXPECT_EQ(saleRow(cashSale({kopi(1)}, 5000)).queueCode, expected);
    // The note in local storage keeps the code in use from now on.
    EXPECT_EQ(await(_dao.readLocal(QStringLiteral("queuePrefixed"))), QStringLiteral("1"));

    // Back to one till, the code stays because of that note; otherwise the form of the numbers
    // would change again for customers.
    setUsage(QStringLiteral("{\"tills\":1,\"staff\":0}"));
    EXPECT_EQ(saleRow(cashSale({kopi(1)}, 5000)).queueCode, expected);
}

TEST_F(PosDaoSalesTest, QueueCodeUsesTheStoredTillReferenceWithoutOwnOne)
{
    setProfile(QStringLiteral("fnb"), 0, true);
    // A number of tills with a fraction is accepted and still counts as more than one.
    setUsage(QStringLiteral("{\"tills\":2.7,\"staff\":0}"));
    await(_dao.writeMeta(QStringLiteral("tillRef"), QStringLiteral("stored-ref")));
    // Built without a till reference of its own, so the code must come from the "tillRef" entry
    // written above. It shares the database and the clock with _dao.
    PosDao bare(_db, _clock);
    const QString id = await(bare.checkout(0, {kopi(1)}, QStringLiteral("cash"), 5000, std::nullopt, QStringLiteral("Ani")));
    EXPECT_EQ(saleRow(id).queueCode,
              QString::fromLatin1(QCryptographicHash::hash("stored-ref", QCryptographicHash::Sha256).toHex().left(2)).toUpper());
}

TEST_F(PosDaoSalesTest, ReadUsageForms)
{
    // The JSON is compared as text, so the order of the keys counts too: tills before staff.
    const auto usage = [&] { return QString::fromStdString(await(_dao.readUsage()).dump()); };
    EXPECT_EQ(usage(), QStringLiteral("{\"tills\":1,\"staff\":0}"));
    // A null text is treated like a missing entry and gives the defaults of one till and no staff.
    setUsage(QString());
    EXPECT_EQ(usage(), QStringLiteral("{\"tills\":1,\"staff\":0}"));
    setUsage(QStringLiteral("{\"tills\":3,\"staff\":4}"));
    EXPECT_EQ(usage(), QStringLiteral("{\"tills\":3,\"staff\":4}"));
    // Valid JSON that is not an object is treated like text that cannot be parsed: both give an
    // empty object, not the defaults, and no error reaches the caller.
    setUsage(QStringLiteral("[1,2]"));
    EXPECT_EQ(usage(), QStringLiteral("{}"));
    setUsage(QStringLiteral("not json"));
    EXPECT_EQ(usage(), QStringLiteral("{}"));
}

TEST_F(PosDaoSalesTest, VoidingTwiceAndVoidingNothing)
{
    const QString id = cashSale({kopi(1)}, 5000);
    EXPECT_TRUE(await(_dao.voidSale(id, QStringLiteral("a"))));
    const auto before = tableCounts();
    // A second void reports false instead of failing and leaves the first one as it is, so
    // repeating the call cannot return stock twice. An unknown sale is an error.
    EXPECT_FALSE(await(_dao.voidSale(id, QStringLiteral("b"))));
    EXPECT_EQ(tableCounts(), before);
    EXPECT_EQ(formatErrorOf(_dao.voidSale(QStringLiteral("no-such-sale"), QStringLiteral("a"))),
              QStringLiteral("Transaksi tidak ditemukan."));
    EXPECT_EQ(tableCounts(), before);
}

TEST_F(PosDaoSalesTest, VoidReturnsExactlyWhatTheSaleTookWhateverTrackingSaysNow)
{
    // 2 x 5000 + 3 x 4000 = 22000. At this time only kopi is tracked, so the sale has one movement
    // of -2 and none for teh.
    const QString id = cashSale({kopi(2), CartLine(QStringLiteral("teh"), QStringLiteral("Teh"), 4000, 3)}, 22000);
    // Kopi stops being tracked and teh starts after the sale.
    await(_db.run([](Connection& c) {
        // Turns the tracking of the two products round. A void that looked at the flag now would
        // skip kopi and add 3 to teh; it has to go by the movements the sale left.
        c.execute(QStringLiteral("UPDATE products SET tracked = CASE id WHEN 'kopi' THEN 0 ELSE 1 END"));
    }));
    EXPECT_TRUE(await(_dao.voidSale(id, QStringLiteral("retur"))));
    const auto movements = movementsOfSale(id);
    ASSERT_EQ(movements.size(), 2u);
    EXPECT_EQ(movements[1].id, QStringLiteral("void:%1:kopi").arg(id));
    EXPECT_EQ(movements[1].quantity, 2);
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("kopi"))), 20);
    // Teh took nothing, so it gets nothing back.
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("teh"))), 0);
}

// A till that joined the store holds each product's stock as one
// first-download figure, and the older sales without their movements.
TEST_F(PosDaoSalesTest, VoidOnAJoinedTillGivesBackWhatTheFirstDownloadFigureHolds)
{
    // The sale s9 has lines but no movements, so the void has to decide from the times. A figure
    // taken after the sale already lacks the goods sold, and they must be added back; one from
    // before never lost them.
    await(_db.run([](Connection& c) {
        c.insert(ProductsTable(), ProductsCompanion::insert(QStringLiteral("p"), QStringLiteral("Gula"), 1000,
                                                            QStringLiteral("0000000000001-00000-00000000"))
                                      .withTracked(true));
        c.insert(ProductsTable(), ProductsCompanion::insert(QStringLiteral("q"), QStringLiteral("Garam"), 1000,
                                                            QStringLiteral("0000000000001-00000-00000000"))
                                      .withTracked(true));
        // p's figure was taken after the sale, q's before it; teh has none.
        c.insert(StockMovementsTable(), StockMovementsCompanion::insert(QStringLiteral("snapshot:p"), QStringLiteral("p"), 7,
                                                                        QStringLiteral("opening"),
                                                                        QStringLiteral("2024-03-19T00:00:00Z"))
                                            .withSynced(true));
        c.insert(StockMovementsTable(), StockMovementsCompanion::insert(QStringLiteral("snapshot:q"), QStringLiteral("q"), 4,
                                                                        QStringLiteral("opening"),
                                                                        QStringLiteral("2024-03-17T00:00:00.000Z"))
                                            .withSynced(true));
        c.insert(SalesTable(), SalesCompanion::insert(QStringLiteral("s9"), QStringLiteral("2024-03-18T10:00:00.000Z"), 10000,
                                                      QStringLiteral("cash"), 10000, QStringLiteral("Ani"))
                                   .withSynced(true));
        c.insert(SaleItemsTable(), SaleItemsCompanion::insert(QStringLiteral("s9"), 0, QStringLiteral("p"),
                                                              QStringLiteral("Gula"), 1000, 3));
        c.insert(SaleItemsTable(), SaleItemsCompanion::insert(QStringLiteral("s9"), 1, QStringLiteral("q"),
                                                              QStringLiteral("Garam"), 1000, 2));
        c.insert(SaleItemsTable(), SaleItemsCompanion::insert(QStringLiteral("s9"), 2, QStringLiteral("teh"),
                                                              QStringLiteral("Teh"), 1000, 5));
    }));
    // Teh is tracked now but has no first-download figure, so the flag alone must not bring its 5
    // back.
    await(_db.run([](Connection& c) { c.execute(QStringLiteral("UPDATE products SET tracked = 1 WHERE id = 'teh'")); }));

    EXPECT_TRUE(await(_dao.voidSale(QStringLiteral("s9"), QStringLiteral("Salah input"))));
    // 7 in the figure + 3 from the voided sale = 10.
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("p"))), 10);
    // q's figure came before the sale, so it never held it; teh was not
    // tracked when sold and gains nothing now that it is.
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("q"))), 4);
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("teh"))), 0);
    const auto movements = movementsOfSale(QStringLiteral("s9"));
    // The single movement is the one for p. It is not yet synced, unlike the rows that came with
    // the download, so it still has to be sent.
    ASSERT_EQ(movements.size(), 1u);
    EXPECT_EQ(movements[0].id, QStringLiteral("void:s9:p"));
    EXPECT_EQ(movements[0].quantity, 3);
    EXPECT_EQ(movements[0].reason, QStringLiteral("void"));
    EXPECT_FALSE(movements[0].synced);

    const auto before = tableCounts();
    // The void's own record stops a second one, even though this sale never had movements of its
    // own.
    EXPECT_FALSE(await(_dao.voidSale(QStringLiteral("s9"), QStringLiteral("lagi"))));
    EXPECT_EQ(tableCounts(), before);
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("p"))), 10);
}

// The sale's own movements win over a later figure: what the sale took is
// what comes back, once.
TEST_F(PosDaoSalesTest, OwnSaleMovementsComeBackEvenWithALaterFigure)
{
    const QString id = cashSale({kopi(2)}, 10000, {.saleId = QStringLiteral("s1")});
    // The figure of 0 leaves the sum alone but is dated after the sale below, which is the case
    // where a void gives back by the lines. Doing both would return the 2 kopi twice and end at
    // 22; the right sum is 20 - 2 + 0 + 2 = 20.
    addMovement(QStringLiteral("snapshot:kopi"), QStringLiteral("kopi"), 0);
    await(_db.run([](Connection& c) {
        c.execute(QStringLiteral("UPDATE stock_movements SET at = '2030-01-01T00:00:00.000Z' WHERE id = 'snapshot:kopi'"));
    }));
    EXPECT_TRUE(await(_dao.voidSale(id, QStringLiteral("retur"))));
    const auto movements = movementsOfSale(id);
    ASSERT_EQ(movements.size(), 2u);
    EXPECT_EQ(movements[1].quantity, 2);
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("kopi"))), 20);
}

TEST_F(PosDaoSalesTest, SaleViewWithVoidItemCountAndReceiptNumber)
{
    // An unknown id gives no view and no error, unlike voidSale.
    EXPECT_EQ(await(_dao.saleView(QStringLiteral("nothing"))), std::nullopt);

    const QString id = cashSale({kopi(2), kopi(3)}, 25000, {.saleId = QStringLiteral("ab12cd34-5678-4abc-9def-0123456789ab")});
    auto view = await(_dao.saleView(id));
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->sale().id, id);
    EXPECT_FALSE(view->voided());
    EXPECT_EQ(view->voidReason(), std::nullopt);
    // The item count adds up the quantities of both lines, 2 + 3, and is not the number of lines.
    EXPECT_EQ(view->itemCount(), 5);
    // The receipt number is the first eight characters of the id in upper case. A shorter id is
    // used whole, as "bare" below shows.
    EXPECT_EQ(view->receiptNo(), QStringLiteral("AB12CD34"));

    // Moves the clock so that the time of the void differs from that of the sale.
    _clock->advance(std::chrono::seconds(30));
    await(_dao.voidSale(id, QStringLiteral("Pelanggan batal")));
    view = await(_dao.saleView(id));
    EXPECT_TRUE(view->voided());
    EXPECT_EQ(view->voidReason(), QStringLiteral("Pelanggan batal"));
    EXPECT_EQ(view->voidAt(), QStringLiteral("2024-03-15T03:00:30.000Z"));

    // A sale row without lines (as sync may deliver it) counts 0 items.
    await(_db.run([](Connection& c) {
        c.insert(SalesTable(), SalesCompanion::insert(QStringLiteral("bare"), QStringLiteral("2024-03-15T01:00:00.000Z"), 0,
                                                      QStringLiteral("cash"), 0, QStringLiteral("Ani")));
    }));
    EXPECT_EQ(await(_dao.saleView(QStringLiteral("bare")))->itemCount(), 0);
    EXPECT_EQ(await(_dao.saleView(QStringLiteral("bare")))->receiptNo(), QStringLiteral("BARE"));
    // The sale row exists, yet without lines voidSale refuses it with the same message as for an
    // unknown sale.
    EXPECT_EQ(formatErrorOf(_dao.voidSale(QStringLiteral("bare"), QStringLiteral("x"))), QStringLiteral("Transaksi tidak ditemukan."));
}

TEST(CartLineTest, CopyWithChangesOnlyTheQuantity)
{
    const CartLine line(QStringLiteral("custom:1"), QStringLiteral("Es"), 1000, 1);
    // copyWith returns a new line and leaves the original at 1. The id is carried over, and with
    // it the "custom:" prefix, so the copy is still a custom line.
    const CartLine more = line.copyWith(4);
    EXPECT_EQ(more, CartLine(QStringLiteral("custom:1"), QStringLiteral("Es"), 1000, 4));
    EXPECT_TRUE(more.isCustom());
    EXPECT_EQ(line.quantity(), 1);
}
