/*
 * Runs the real seeder against an in-memory database with a fixed clock and reads the tables back
 * with plain SQL. The fixture opens the store and creates its local identity, each test seeds it,
 * and the helpers wait for every query so that the checks read in sequence. Expected sales are
 * computed from the sale number by the same cycles of day, time, total, discount, method and
 * staff, so a change to one of the seeder's patterns has to be made here as well.
 */
#include "data/db/tests/DeviceTestSupport.h"

#include "core/ManualClock.h"
#include "data/db/engine/Connection.h"
#include "data/demo/DemoSeeder.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::devicetest;

namespace {

// Fixed so that the expected dates can be computed; each sale day is counted back from this day in
// the local time zone.
const QDateTime kNow(QDate(2024, 6, 15), QTime(10, 0), QTimeZone::utc());

class DemoSeederTest : public ::testing::Test
{
protected:
    DemoSeederTest()
        : _database(Database::open(QStringLiteral(":memory:"))),
          _dao(_database, std::make_shared<ManualClock>(kNow))
    {
        // The identity has to exist before the seeding, the same order in which
        // DemoSessionController::start does it.
        awaitFuture(_dao.ensureLocalIdentity());
    }

    // Waits for the close, so no database work of one test is still running when the next begins.
    ~DemoSeederTest() override { awaitFuture(_database.close()); }

    SqlRows select(const QString& sql)
    {
        return awaitFuture(_database.run([sql](Connection& c) { return c.select(sql); }));
    }

    // The text is appended to the statement as it stands, so a caller may add a condition after
    // the table name, as in "products WHERE tracked = 1 AND active = 1".
    qint64 count(const QString& table)
    {
        return select(QStringLiteral("SELECT count(*) AS n FROM ") + table).at(0).integer(u"n");
    }

    // Reads one column as text, whatever its stored kind: integers are printed in decimal and
    // other values go through toText. The name must match the column or its alias in the
    // statement.
    QStringList column(const QString& sql, const char16_t* name)
    {
        QStringList out;
        for (const auto& row : select(sql)) {
            const SqlValue& value = row.value(QStringView(name));
            out << (value.kind() == SqlValue::Kind::Integer ? QString::number(value.toInteger()) : value.toText());
        }
        return out;
    }

    // Local midnight of today minus (10 - floor(sale / 3)) days, plus minutes, as stored.
    static QString saleDayText(int sale, int minutes)
    {
        // The day starts at local midnight and is converted to UTC only at the end, because the
        // table stores UTC text. With a UTC system zone, sale 0 at 555 minutes gives
        // 2024-06-05T09:15:00.000Z, and sale 17 falls 10 - 17 / 3 = 5 days back, on 10 June.
        const QDateTime midnight(kNow.toLocalTime().date(), QTime(0, 0), QTimeZone::systemTimeZone());
        return midnight.addSecs(-(10 - sale / 3) * 86400LL + minutes * 60LL).toUTC().toString(Qt::ISODateWithMs);
    }

    PosDatabase _database;
    PosDao _dao;
};

} // namespace

TEST_F(DemoSeederTest, FillsTheSampleShopInRupiah)
{
    awaitFuture(seedDemoStore(_dao, QStringLiteral("IDR")));

    EXPECT_EQ(awaitFuture(_dao.readMeta(QStringLiteral("demo"))), QStringLiteral("1"));
    EXPECT_EQ(awaitFuture(_dao.readMeta(QStringLiteral("onboarded"))), QStringLiteral("1"));
    EXPECT_EQ(awaitFuture(_dao.readMeta(QStringLiteral("tillName"))), QStringLiteral("Kasir Demo"));
    const auto profile = awaitFuture(_dao.profileOnce());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->name, QStringLiteral("Toko Demo"));
    EXPECT_EQ(profile->address, QStringLiteral("Jl. Contoh No. 12"));
    EXPECT_EQ(profile->phone, QStringLiteral("0812-0000-0000"));
    EXPECT_EQ(profile->footer, QStringLiteral("Terima kasih sudah berbelanja"));
    EXPECT_EQ(profile->currency, QStringLiteral("IDR"));
    EXPECT_EQ(profile->taxRateBp, 1100);
    EXPECT_TRUE(profile->taxInclusive);
    EXPECT_EQ(profile->businessMode, QStringLiteral("retail"));

    EXPECT_EQ(column(QStringLiteral("SELECT id || '=' || name || '@' || sort_order AS c FROM categories ORDER BY sort_order"), u"c"),
              (QStringList{"demo:cat:minuman=Minuman@10", "demo:cat:makanan=Makanan Ringan@20",
                           "demo:cat:sembako=Sembako@30", "demo:cat:rumah=Peralatan Rumah@40"}));

    EXPECT_EQ(count(QStringLiteral("products")), 14);
    const auto kopi = awaitFuture(_dao.productById(QStringLiteral("demo:prod:kopi")));
    ASSERT_TRUE(kopi);
    EXPECT_EQ(kopi->name, QStringLiteral("Kopi Sachet"));
    EXPECT_EQ(kopi->price, 3000);
    EXPECT_EQ(kopi->costPrice, 2500);
    EXPECT_EQ(kopi->barcode, QStringLiteral("8990000000011"));
    EXPECT_EQ(kopi->categoryId, QStringLiteral("demo:cat:minuman"));
    EXPECT_TRUE(kopi->tracked);
    EXPECT_FALSE(kopi->soldOut);
    EXPECT_EQ(column(QStringLiteral("SELECT id FROM products WHERE sold_out = 1"), u"id"), QStringList{"demo:prod:tisu"});
    // Sorted by barcode, so the list also fixes which product has the lowest one; the other eleven
    // products have none.
    EXPECT_EQ(column(QStringLiteral("SELECT id FROM products WHERE barcode IS NOT NULL ORDER BY barcode"), u"id"),
              (QStringList{"demo:prod:kopi", "demo:prod:air", "demo:prod:mie"}));
    EXPECT_EQ(count(QStringLiteral("products WHERE tracked = 1 AND active = 1")), 14);

    // Thirteen rows for fourteen products: demo:prod:tisu, the one marked sold out, gets no
    // opening movement.
    EXPECT_EQ(column(QStringLiteral("SELECT id || '=' || quantity AS c FROM stock_movements WHERE reason = 'opening' ORDER BY id"), u"c"),
              (QStringList{"open:demo:prod:air=60", "open:demo:prod:beras=20", "open:demo:prod:biskuit=22",
                           "open:demo:prod:gula=15", "open:demo:prod:keripik=25", "open:demo:prod:kopi=40",
                           "open:demo:prod:mie=50", "open:demo:prod:minyak=18", "open:demo:prod:sabun=30",
                           "open:demo:prod:sampo=45", "open:demo:prod:susu=24", "open:demo:prod:teh=30",
                           "open:demo:prod:telur=12"}));

    // Descending by name, which puts Zuvo before Diza.
    EXPECT_EQ(column(QStringLiteral("SELECT id || '=' || name AS c FROM staff WHERE active = 1 AND pin_verifier IS NULL ORDER BY name DESC"), u"c"),
              (QStringList{"demo:staff:zuvo=Zuvo", "demo:staff:diza=Diza"}));
    EXPECT_EQ(count(QStringLiteral("staff")), 2);

    EXPECT_EQ(column(QStringLiteral("SELECT id || '|' || supplier || '|' || note AS c FROM incoming_receipts"), u"c"),
              QStringList{"demo:incoming:1|Supplier Demo|Kiriman mingguan"});
    EXPECT_EQ(column(QStringLiteral("SELECT product_id || '+' || quantity AS c FROM stock_movements WHERE reason = 'incoming' ORDER BY product_id"), u"c"),
              (QStringList{"demo:prod:air+24", "demo:prod:beras+10", "demo:prod:mie+20"}));

    EXPECT_EQ(column(QStringLiteral("SELECT id || '|' || note AS c FROM opname_sessions"), u"c"),
              QStringList{"demo:opname:1|Hitung rak depan"});
    // The number in brackets is the counted amount minus the expected one. For beras the expected
    // amount is 20 opening + 10 received = 30, so a count of 32 gives 2; susu has 23 - 24 = -1 and
    // minyak 18 - 18 = 0.
    EXPECT_EQ(column(QStringLiteral("SELECT product_id || '=' || counted || '(' || quantity || ')' AS c FROM opname_lines ORDER BY line_no"), u"c"),
              (QStringList{"demo:prod:susu=23(-1)", "demo:prod:beras=32(2)", "demo:prod:minyak=18(0)"}));

    // Thirty sales over the ten days before today, three a day.
    const SqlRows sales = select(QStringLiteral("SELECT * FROM sales ORDER BY created_at"));
    ASSERT_EQ(sales.size(), 30u);
    // Sale totals before discount, in rupiah; they repeat after ten sales, so sales 7, 17 and 27
    // all start from 46000.
    const qint64 templateTotals[10] = {9500, 17000, 12000, 18000, 35000, 11000, 23000, 46000, 11000, 22000};
    // Minutes after midnight, in rising order: 09:15, 13:40 and 18:05. Because they rise within
    // the day, sorting by created_at also sorts by sale number, and the loop index can serve as
    // that number.
    const int minutes[3] = {9 * 60 + 15, 13 * 60 + 40, 18 * 60 + 5};
    for (int n = 0; n < 30; ++n) {
        const SqlRow& sale = sales[size_t(n)];
        SCOPED_TRACE(n);
        EXPECT_EQ(sale.text(u"id"), QStringLiteral("demo:sale:%1").arg(n));
        EXPECT_EQ(sale.text(u"created_at"), saleDayText(n, minutes[n % 3]));
        // Hits sales 3, 10, 17 and 24. Sale 17 is therefore paid with 46000 - 1000 = 45000, and
        // sale 10 with 9500 - 1000 = 8500.
        const qint64 discount = n % 7 == 3 ? 1000 : 0;
        EXPECT_EQ(sale.integer(u"discount"), discount);
        EXPECT_EQ(sale.integer(u"paid"), templateTotals[n % 10] - discount);
        // Sales 2, 6, 10 and so on up to 26 are the non-cash ones.
        EXPECT_EQ(sale.text(u"method"), n % 4 == 2 ? QStringLiteral("non_cash") : QStringLiteral("cash"));
        EXPECT_EQ(sale.text(u"staff_name"), n % 2 == 0 ? QStringLiteral("Zuvo") : QStringLiteral("Diza"));
        EXPECT_EQ(sale.text(u"staff_id"), n % 2 == 0 ? QStringLiteral("demo:staff:zuvo") : QStringLiteral("demo:staff:diza"));
    }
    // For sale number 30 the helper subtracts 10 - 30 / 3 = 0 days, which is midnight today. The
    // texts share one UTC format of fixed width, so comparing them as strings compares the times.
    EXPECT_LT(sales.back().text(u"created_at"), saleDayText(30, 0)) << "none today";

    // Both voids fall on the day of their own sale but after its last sale at 18:05: sale 4 at
    // 20:00 and sale 17 at 21:00. A void is a row of its own and the voided sale keeps its row,
    // which is why thirty sales were still counted above.
    EXPECT_EQ(column(QStringLiteral("SELECT sale_id || '|' || reason || '|' || at AS c FROM sale_voids ORDER BY at"), u"c"),
              (QStringList{"demo:sale:4|Salah input|" + saleDayText(4, 20 * 60),
                           "demo:sale:17|Salah input|" + saleDayText(17, 21 * 60)}));

    // Everything lies in the past of the clock the seeder was given.
    EXPECT_EQ(count(QStringLiteral("stock_movements WHERE at >= '") + PosDao::isoUtc(kNow) + "'"), 0);
    // Giving the products their first prices must not be recorded as price changes.
    EXPECT_EQ(count(QStringLiteral("price_changes")), 0);
}

// Checks the scaling on a price, on costs and on a sale, since a seeder that scaled only the
// products would leave sales that don't match them.
TEST_F(DemoSeederTest, CurrencyWithMinorUnitsTakesATenth)
{
    awaitFuture(seedDemoStore(_dao, QStringLiteral("USD")));
    const auto kopi = awaitFuture(_dao.productById(QStringLiteral("demo:prod:kopi")));
    EXPECT_EQ(kopi->price, 300);
    EXPECT_EQ(kopi->costPrice, 250);
    EXPECT_EQ(awaitFuture(_dao.productById(QStringLiteral("demo:prod:mie")))->costPrice, 290);
    const SqlRows sale3 = select(QStringLiteral("SELECT discount, paid FROM sales WHERE id = 'demo:sale:3'"));
    ASSERT_EQ(sale3.size(), 1u);
    EXPECT_EQ(sale3[0].integer(u"discount"), 100);
    // Sale 3 totals 18000 in rupiah with a discount of 1000; a tenth of each gives 1800 - 100 =
    // 1700.
    EXPECT_EQ(sale3[0].integer(u"paid"), 1800 - 100);
    EXPECT_EQ(awaitFuture(_dao.profileOnce())->currency, QStringLiteral("USD"));
}

TEST_F(DemoSeederTest, AStoreWithDataIsLeftAlone)
{
    // One staff member is enough for the store to count as not empty, even without products or
    // sales.
    awaitFuture(_dao.saveStaff(std::nullopt, QStringLiteral("Ani")));
    awaitFuture(seedDemoStore(_dao, QStringLiteral("IDR")));
    EXPECT_EQ(count(QStringLiteral("products")), 0);
    EXPECT_EQ(count(QStringLiteral("sales")), 0);
    // The demo mark must be missing too, or a real store would be labelled as a demo.
    EXPECT_EQ(awaitFuture(_dao.readMeta(QStringLiteral("demo"))), std::nullopt);
}
