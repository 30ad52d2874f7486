#include "data/db/tests/SalesFixture.h"

#include "core/tests/TimeZoneScope.h"
#include "data/db/ReportingDao.h"

#include <QTemporaryDir>

#include <limits>

using namespace varnoq;
using namespace varnoq::testing;
using std::chrono::hours;

namespace {

constexpr qint64 kHuge = 5'000'000'000'000'000'000; // two of them leave 64 bits

// A store file holding sales written before the amount bound (or pulled
// from a faulty peer), straight into its tables, beside ordinary ones, on
// 15 March 2024 in Jakarta:
//   big1 09:10 cash Ani   total 5e18, tax 5e18, discount 5e18; "Emas" 1 × 5e18
//   big2 09:20 cash Ani   total 5e18, tax 5e18, discount 5e18; "Emas" 1 × 5e18
//   k1   10:00 cash Budi  total 6000; "Kopi" 2 × 3000 (cost 2000)
//   v1   11:00 cash Budi  total 5e18, voided; "Emas" 1 × 5e18
//   v2   11:10 cash Budi  total 5e18, voided; "Emas" 1 × 5e18
// The units of "Emas" add up past 64 bits too (5e18 per line).
class ReportSumsTest : public ::testing::Test
{
protected:
    ReportSumsTest()
        : _db(Database::open(_dir.filePath(QStringLiteral("store.db")))),
          _dao(_db, std::make_shared<ManualClock>(QDateTime(QDate(2024, 3, 15), QTime(3, 0), Qt::UTC)),
               QStringLiteral("till-test")),
          _reports(_db)
    {
        addSale("big1", 9, 10, "Ani", kHuge, kHuge, {{"emas", "Emas", kHuge, kHuge}});
        addSale("big2", 9, 20, "Ani", kHuge, kHuge, {{"emas", "Emas", kHuge, kHuge}});
        addSale("k1", 10, 0, "Budi", 6000, 0, {{"kopi", "Kopi", 3000, 2, 2000}});
        addSale("v1", 11, 0, "Budi", kHuge, 0, {{"emas", "Emas", kHuge, kHuge}});
        addSale("v2", 11, 10, "Budi", kHuge, 0, {{"emas", "Emas", kHuge, kHuge}});
        for (const char* id : {"v1", "v2"}) {
            run("INSERT INTO sale_voids (id, sale_id, reason, at) VALUES ('void:' || ?1, ?1, 'Salah input', ?2)",
                {QString::fromLatin1(id), at(11, 30)});
        }
    }

    ~ReportSumsTest() override { _db.close().waitForFinished(); }

    struct Line
    {
        const char* productId;
        const char* name;
        qint64 price;
        qint64 quantity;
        std::optional<qint64> cost = std::nullopt;
    };

    // A sale as raw rows: no sum is taken on the way in.
    void addSale(const char* id, int hour, int minute, const char* staff, qint64 total, qint64 big,
                 const std::vector<Line>& lines)
    {
        run("INSERT INTO sales (id, created_at, total, method, paid, staff_name, tax_minor, discount)"
            " VALUES (?, ?, ?, 'cash', ?, ?, ?, ?)",
            {QString::fromLatin1(id), at(hour, minute), total, total, QString::fromLatin1(staff), big, big});
        qint64 lineNo = 0;
        for (const Line& l : lines) {
            run("INSERT INTO sale_items (sale_id, line_no, product_id, name, price, quantity, cost_price)"
                " VALUES (?, ?, ?, ?, ?, ?, ?)",
                {QString::fromLatin1(id), lineNo++, QString::fromLatin1(l.productId), QString::fromLatin1(l.name),
                 l.price, l.quantity, l.cost ? SqlValue(*l.cost) : SqlValue()});
        }
    }

    void run(const QString& sql, const SqlParams& params)
    {
        await(_db.run([sql, params](Connection& c) { c.execute(sql, params); }));
    }
    void run(const char* sql, const SqlParams& params) { run(QString::fromLatin1(sql), params); }

    static QString at(int hour, int minute)
    {
        return PosDao::isoUtc(QDateTime(QDate(2024, 3, 15), QTime(hour, minute), Qt::LocalTime));
    }
    static QDateTime day(int d) { return QDateTime(QDate(2024, 3, d), QTime(0, 0), Qt::LocalTime); }

    test_support::TimeZoneScope _zone{"Asia/Jakarta"};
    QTemporaryDir _dir;
    PosDatabase _db;
    PosDao _dao;
    ReportingDao _reports;
};

// The checked sum of the store connection, value by value.
TEST_F(ReportSumsTest, TheCheckedSumIsSumButNullPast64Bits)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    struct Case
    {
        const char* what;
        const char* values;
        SqlValue sum;
    };
    const std::vector<Case> cases = {
        {"no rows", "SELECT 1 AS x WHERE 0", SqlValue(qint64(0))},
        {"only NULLs", "SELECT NULL AS x", SqlValue(qint64(0))},
        {"integers", "SELECT 2 AS x UNION ALL SELECT -5 UNION ALL SELECT NULL", SqlValue(qint64(-3))},
        {"the largest", "SELECT 9223372036854775806 AS x UNION ALL SELECT 1", SqlValue(most)},
        {"the smallest", "SELECT -9223372036854775807 AS x UNION ALL SELECT -1", SqlValue(least)},
        {"past the top", "SELECT 9223372036854775807 AS x UNION ALL SELECT 1", SqlValue()},
        {"past the bottom", "SELECT -9223372036854775807 AS x UNION ALL SELECT -2", SqlValue()},
        {"past and back", "SELECT 9223372036854775807 AS x UNION ALL SELECT 1 UNION ALL SELECT -5", SqlValue()},
        {"a real", "SELECT 1 AS x UNION ALL SELECT 0.5", SqlValue(1.5)},
        {"a number as text", "SELECT '7' AS x UNION ALL SELECT 1", SqlValue(qint64(8))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString sql = QStringLiteral("SELECT varnoq_sum(x) AS n FROM (%1)").arg(QString::fromLatin1(c.values));
        const SqlValue sum = await(_db.run([sql](Connection& c) { return c.selectOne(sql)->value(u"n"); }));
        EXPECT_EQ(sum, c.sum);
    }
}

// The period's sums past 64 bits: those figures alone are unreadable, the
// counts and every other figure stand, whether read in one part or in parts
// of a single sale, and as the statement gives them.
TEST_F(ReportSumsTest, PeriodFiguresPast64BitsAreUnreadableAlone)
{
    for (const int partRows : {ReportingDao::kPartRows, 1}) {
        SCOPED_TRACE(partRows);
        const PeriodReport report = await(_reports.periodReport(day(15), hours(1), day(16), 21, partRows));
        EXPECT_EQ(report.sales.count, 3);
        EXPECT_EQ(report.sales.cashCount, 3);
        EXPECT_EQ(report.sales.total, std::nullopt);
        EXPECT_EQ(report.sales.cash, std::nullopt);
        EXPECT_EQ(report.sales.tax, std::nullopt);
        EXPECT_EQ(report.sales.bucketCounts.at(9), 2);
        EXPECT_EQ(report.sales.bucketCounts.at(10), 1);
        ASSERT_TRUE(report.details.has_value());
        const PeriodDetails& d = *report.details;
        EXPECT_EQ(d.itemsSold, std::nullopt);
        EXPECT_EQ(d.profit.trackedUnits, 2);
        EXPECT_EQ(d.profit.totalUnits, std::nullopt);
        // Only the coffee has a cost: its revenue and profit stand.
        EXPECT_EQ(d.profit.revenue, 6000);
        EXPECT_EQ(d.profit.profit, 2000);
        ASSERT_EQ(d.topProducts.size(), 2u);
        EXPECT_EQ(d.topProducts[0].name, QStringLiteral("Emas"));
        EXPECT_EQ(d.topProducts[0].quantity, std::nullopt);
        EXPECT_EQ(d.topProducts[0].revenue, std::nullopt);
        EXPECT_EQ(d.topProducts[1], (TopProduct{QStringLiteral("Kopi"), 2, 6000, 2000}));
        ASSERT_EQ(d.categories.size(), 1u);
        EXPECT_EQ(d.categories[0].quantity, std::nullopt);
        EXPECT_EQ(d.categories[0].revenue, std::nullopt);
        EXPECT_EQ(d.leakage.discount, std::nullopt);
        EXPECT_EQ(d.leakage.discountCount, 2);
        EXPECT_EQ(d.leakage.voidCount, 2);
        EXPECT_EQ(d.leakage.voidValue, std::nullopt);
        ASSERT_EQ(d.staff.size(), 2u);
        EXPECT_EQ(d.staff[0], (StaffSales{QStringLiteral("Ani"), 2, std::nullopt}));
        EXPECT_EQ(d.staff[1], (StaffSales{QStringLiteral("Budi"), 1, 6000}));
    }
    const QString bounds = ReportingDao::_bucketBounds(day(15), day(16), hours(1));
    const RangeSales statement =
        await(_db.run([bounds](Connection& c) { return ReportingDao::_rangeSalesOf(c, bounds, 24); }));
    EXPECT_EQ(statement, await(_reports.rangeSales(day(15), hours(1), day(16))));
}

// A product's sales chart: a bar whose units or revenue pass 64 bits has
// those figures alone unreadable; the other bars stand.
TEST_F(ReportSumsTest, ProductChartSumsPast64BitsAreUnreadableAlone)
{
    auto emas = _reports.watchProductSales(QStringLiteral("emas"), day(15), hours(1), day(16));
    auto kopi = _reports.watchProductSales(QStringLiteral("kopi"), day(15), hours(1), day(16));
    ASSERT_TRUE(waitForValue(*emas, [](const auto&) { return true; }));
    ASSERT_TRUE(waitForValue(*kopi, [](const auto&) { return true; }));
    const auto& bars = *emas->value();
    ASSERT_EQ(bars.size(), 24u);
    EXPECT_EQ(bars[9].quantity, std::nullopt);
    EXPECT_EQ(bars[9].revenue, std::nullopt);
    EXPECT_EQ(bars[11].quantity, 0); // the voided ones
    EXPECT_EQ((*kopi->value())[10], (ProductSalesBucket{day(15).addSecs(10 * 3600), 2, 6000}));
}

// The sales list: a sale's units and a day's totals past 64 bits are
// unreadable alone; the list and the other days stand.
TEST_F(ReportSumsTest, SalesListSumsPast64BitsAreUnreadableAlone)
{
    run("INSERT INTO sales (id, created_at, total, method, paid, staff_name) VALUES ('old', ?, 7000, 'cash', 7000, 'Ani')",
        {PosDao::isoUtc(QDateTime(QDate(2024, 3, 14), QTime(10, 0), Qt::LocalTime))});
    auto list = _dao.watchSales(std::nullopt);
    ASSERT_TRUE(waitForValue(*list, [](const auto& v) { return v.size() == 6; }));
    const auto& views = *list->value();
    EXPECT_EQ(views[3].sale().id, QStringLiteral("big2"));
    EXPECT_EQ(views[3].itemCount(), kHuge);
    EXPECT_EQ(views[5].itemCount(), 0);
    const auto k1 = await(_dao.saleView(QStringLiteral("k1")));
    ASSERT_TRUE(k1.has_value());
    EXPECT_EQ(k1->itemCount(), 2);

    auto totals = _dao.watchRecentDayTotals({}, day(9));
    ASSERT_TRUE(waitForValue(*totals, [](const auto&) { return true; }));
    const QMap<QString, DayTotals> expected{{QStringLiteral("2024-03-14"), {1, 7000, 0}},
                                            {QStringLiteral("2024-03-15"), {3, std::nullopt, 2}}};
    EXPECT_EQ(*totals->value(), expected);

    // A sale whose own lines add up past 64 bits.
    run("INSERT INTO sale_items (sale_id, line_no, product_id, name, price, quantity)"
        " VALUES ('big1', 1, 'emas', 'Emas', 1, ?)",
        {kHuge});
    const auto big1 = await(_dao.saleView(QStringLiteral("big1")));
    ASSERT_TRUE(big1.has_value());
    EXPECT_EQ(big1->itemCount(), std::nullopt);
    ASSERT_TRUE(waitForValue(*list, [](const auto& v) { return v.size() == 6 && !v[4].itemCount(); }));
    EXPECT_EQ((*list->value())[3].itemCount(), kHuge);
}

} // namespace
