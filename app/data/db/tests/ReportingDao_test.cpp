/*
 * Checks the sales reports of ReportingDao against small, hand-computed sets of sales: range
 * totals and buckets, profit, top products, categories, leakage, staff and the watched product
 * chart. Fixtures write sales and voids into the store database, a time window is worked out from
 * a fixed "now", and the report's answer is compared with exact figures. The local time zone is
 * shared state: it has to be set before any local time is turned into UTC, or sales and windows
 * would disagree. The last part leaves fixed Jakarta time and checks bucket starts on days of 25
 * and 23 hours.
 */
#include "data/db/tests/SalesFixture.h"

#include "core/SalesRangeLabels.h"
#include "core/tests/TimeZoneScope.h"
#include "data/db/ReportingDao.h"

using namespace varnoq;
using namespace varnoq::testing;
using std::chrono::hours;

namespace {

// A day of sales in Jakarta (UTC+7), 15 March 2024, plus one on each side
// of its midnights:
//   s7  00:00:00 cash      Ani    Es batu 1×500 (custom)
//   s1  09:10    cash      Ani    discount 1000; Kopi 1×6000 (cost 4000), Roti 1×4000 (no cost); tax 892
//   s2  10:30    non-cash  Budi   takeaway; Kopi (old name) 2×6000 (cost 4000); tax 1189
//   s3  10:45    cash      owner  Es batu 2×1000 (custom), Teh 1×5000 (cost 2000, archived category)
//   s4  11:00    cash      Ani    discount 500; Kopi 1×6000 — voided at 11:05
//   s5  14 March 23:59         Roti 1×4000
//   s6  16 March 00:00         Roti 1×4000
class ReportingDaoTest : public SalesFixture
{
protected:
    // Only the catalogue is set up here; each test adds its own sales, so a test that needs a
    // single sale isn't disturbed by the day's seven.
    ReportingDaoTest() : _reports(_db)
    {
        addCategory(QStringLiteral("minuman"), QStringLiteral("Minuman"));
        addCategory(QStringLiteral("makanan"), QStringLiteral("Makanan"));
        // The false makes this the archived category: the revenue report gives its products no
        // category name, so Teh ends up beside the custom lines.
        addCategory(QStringLiteral("arsip"), QStringLiteral("Arsip"), false);
        addProduct(QStringLiteral("kopi"), QStringLiteral("Kopi"), 6000, true, 4000);
        // Roti gets no cost on purpose: its units count as sold but not as tracked, and its profit
        // is absent rather than zero.
        addProduct(QStringLiteral("roti"), QStringLiteral("Roti"), 4000, true);
        addProduct(QStringLiteral("teh"), QStringLiteral("Teh"), 5000, false, 2000);
        setCategory(QStringLiteral("kopi"), QStringLiteral("minuman"));
        setCategory(QStringLiteral("roti"), QStringLiteral("makanan"));
        setCategory(QStringLiteral("teh"), QStringLiteral("arsip"));
    }

    // Expected figures across the tests are sums over these seven sales, so changing one amount
    // here moves several of them. Only s7, s1, s2 and s3 are live on the 15th, with totals 500,
    // 9000, 12000 and 7000.
    void addDay()
    {
        const QString ani = QStringLiteral("st-ani");
        // Midnight in Jakarta is 17:00 UTC on the 14th, so this sale sits exactly on the inclusive
        // start of the day and would be lost if the UTC date were used.
        addSale({.id = QStringLiteral("s7"), .createdAt = at(15, 0, 0), .staffId = ani, .staffName = QStringLiteral("Ani")},
                {{QStringLiteral("custom:a"), QStringLiteral("Es batu"), 500, 1}});
        addSale({.id = QStringLiteral("s1"), .createdAt = at(15, 9, 10), .discount = 1000, .taxMinor = 892,
                 .staffId = ani, .staffName = QStringLiteral("Ani")},
                {kopi(1, QStringLiteral("Kopi")), {QStringLiteral("roti"), QStringLiteral("Roti"), 4000, 1}});
        // The line carries an old product name while its id stays "kopi", which shows that
        // grouping goes by id.
        addSale({.id = QStringLiteral("s2"), .createdAt = at(15, 10, 30), .method = QStringLiteral("non_cash"),
                 .taxMinor = 1189, .staffId = QStringLiteral("st-budi"), .staffName = QStringLiteral("Budi"),
                 .orderType = QStringLiteral("takeaway")},
                {kopi(2, QStringLiteral("Kopi Tubruk"))});
        // No staff is given here, and the two Es batu units use another custom id than s7, so only
        // the shared name can join them.
        addSale({.id = QStringLiteral("s3"), .createdAt = at(15, 10, 45)},
                {{QStringLiteral("custom:b"), QStringLiteral("Es batu"), 1000, 2},
                 {QStringLiteral("teh"), QStringLiteral("Teh"), 5000, 1, 2000}});
        addSale({.id = QStringLiteral("s4"), .createdAt = at(15, 11, 0), .discount = 500, .staffId = ani,
                 .staffName = QStringLiteral("Ani")},
                {kopi(1, QStringLiteral("Kopi"))});
        // The void comes after its sale and leaves the sale's rows in place; the reports have to
        // leave s4 out by themselves.
        addVoid(QStringLiteral("s4"), at(15, 11, 5));
        // One minute before the day starts and, below, exactly at its end: together they check
        // that the start is inclusive and the end exclusive.
        addSale({.id = QStringLiteral("s5"), .createdAt = at(14, 23, 59)}, {{QStringLiteral("roti"), QStringLiteral("Roti"), 4000, 1}});
        addSale({.id = QStringLiteral("s6"), .createdAt = at(16, 0, 0)}, {{QStringLiteral("roti"), QStringLiteral("Roti"), 4000, 1}});
    }

    // Price 6000 and cost 4000 are stored on the line itself, so a unit earns 2000 before any
    // discount. The name is free, to allow a line written under an older product name.
    static FixtureLine kopi(qint64 quantity, const QString& name)
    {
        return {QStringLiteral("kopi"), name, 6000, quantity, 4000};
    }

    static QString at(int day, int hour, int minute) { return localUtc(2024, 3, day, hour, minute); }

    // "Now" is fixed at 13:00 on the 15th, yet today's window runs to the next midnight and so has
    // 24 hour buckets, not 13.
    static TimeWindow window(SalesRange range)
    {
        return SalesRangeLabels::window(range, QDateTime(QDate(2024, 3, 15), QTime(13, 0), Qt::LocalTime));
    }
    // The reports without buckets take their bounds as UTC text, written by the same function as
    // the sales' own times; rangeSales and the chart take QDateTime.
    static QString utc(const QDateTime& t) { return PosDao::isoUtc(t); }

    // Set before the constructor's body and any test body run, and kept until the fixture goes, so
    // local times mean Jakarta on whatever machine runs the tests.
    test_support::TimeZoneScope _zone{"Asia/Jakarta"};
    ReportingDao _reports;
};

TEST_F(ReportingDaoTest, RangeSalesOfTodayCountsLiveSalesPerLocalHour)
{
    addDay();
    const auto today = window(SalesRange::today);
    const RangeSales sales = await(_reports.rangeSales(today.start, hours(1), today.end));
    std::vector<qint64> expected(24, 0);
    expected[0] = 1;  // s7 at midnight
    expected[9] = 1;  // s1
    expected[10] = 2; // s2, s3; s4 at 11:00 is voided
    EXPECT_EQ(sales.bucketCounts, expected);
    EXPECT_EQ(sales.count, 4);
    // Totals are net of discount: s1 is 6000 + 4000 − 1000 = 9000. The cash figure below is the
    // same sum without s2, the one non-cash sale.
    EXPECT_EQ(sales.total, 500 + 9000 + 12000 + 7000);
    EXPECT_EQ(sales.cash, 500 + 9000 + 7000);
    EXPECT_EQ(sales.cashCount, 3);
    EXPECT_EQ(sales.tax, 892 + 1189);
    EXPECT_EQ(sales.dineIn, 3);
    EXPECT_EQ(sales.takeaway, 1);
}

TEST_F(ReportingDaoTest, RangeSalesHasOneBucketPerHourOrDayOfThePeriod)
{
    addDay();
    const struct
    {
        SalesRange range;
        size_t buckets;
        // The last 7 and 30 days end with today, so they add s5 from the 14th to today's four
        // sales, while s6 on the 16th stays outside.
        qint64 count;
    } cases[] = {{SalesRange::today, 24, 4}, {SalesRange::yesterday, 24, 1}, {SalesRange::last7, 7, 5},
                 {SalesRange::last30, 30, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.range).toStdString());
        const auto w = window(c.range);
        const RangeSales sales = await(_reports.rangeSales(w.start, SalesRangeLabels::bucket(c.range), w.end));
        EXPECT_EQ(sales.bucketCounts.size(), c.buckets);
        EXPECT_EQ(sales.count, c.count);
    }
    const auto last7 = window(SalesRange::last7);
    const RangeSales week = await(_reports.rangeSales(last7.start, hours(24), last7.end));
    EXPECT_EQ(week.bucketCounts, (std::vector<qint64>{0, 0, 0, 0, 0, 1, 4})); // s5 on the 14th, four on the 15th
    const auto yesterday = window(SalesRange::yesterday);
    // A sale at 23:59 belongs to the last hour bucket, 23:00 up to midnight.
    EXPECT_EQ(await(_reports.rangeSales(yesterday.start, hours(1), yesterday.end)).bucketCounts[23], 1);
}

TEST_F(ReportingDaoTest, ItemsSoldAndProfitShareTheDiscountOverCostedLines)
{
    addDay();
    const auto today = window(SalesRange::today);
    // Units, not lines: s7 has 1, s1 has 2, s2 has 2 and s3 has 3, which makes 8. The voided s4
    // adds none.
    EXPECT_EQ(await(_reports.itemsSold(utc(today.start), utc(today.end))), 8);

    const SalesProfit profit = await(_reports.salesProfit(utc(today.start), utc(today.end)));
    // s1: costed 6000 less 1000 × 6000 ÷ 10000 = 5400, profit 2000 − 600; s2: 12000 / 4000; s3: 5000 / 3000.
    EXPECT_EQ(profit, (SalesProfit{5400 + 12000 + 5000, 1400 + 4000 + 3000, 4, 8}));
    EXPECT_EQ(profit.marginPercent(), 38); // 8400 × 100 ÷ 22400 = 37.5
}

TEST_F(ReportingDaoTest, ProfitOfTheSingleDiscountedSale)
{
    addSale({.id = QStringLiteral("x"), .createdAt = at(15, 12, 0), .discount = 1000},
            {kopi(1, QStringLiteral("Kopi")), {QStringLiteral("roti"), QStringLiteral("Roti"), 4000, 1}});
    const auto today = window(SalesRange::today);
    const SalesProfit profit = await(_reports.salesProfit(utc(today.start), utc(today.end)));
    // The discount is shared by line value: Kopi bears 600 of the 1000, leaving 5400 and a profit
    // of 5400 − 4000 = 1400. The last two figures say that 1 of the 2 units sold has a cost.
    EXPECT_EQ(profit, (SalesProfit{5400, 1400, 1, 2}));
    EXPECT_EQ(profit.marginPercent(), 26);

    const auto top = await(_reports.topProducts(21, utc(today.start), utc(today.end)));
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0], (TopProduct{QStringLiteral("Kopi"), 1, 5400, 1400}));
    // Roti bears the other 400 of the discount, so the two shares add up to the whole 1000.
    // Without a cost the profit is nullopt, and the margin below reads 0.
    EXPECT_EQ(top[1], (TopProduct{QStringLiteral("Roti"), 1, 3600, std::nullopt}));
    EXPECT_EQ(top[0].marginPercent(), 26);
    EXPECT_EQ(top[1].marginPercent(), 0);
}

TEST_F(ReportingDaoTest, TopProductsGroupByProductOrCustomNameUnderTheCurrentName)
{
    addDay();
    const auto today = window(SalesRange::today);
    // Kopi and Es batu tie at 3 units, and so do Teh and Roti at 1; revenue decides both ties,
    // 17400 over 2500 and 5000 over 3600.
    const auto top = await(_reports.topProducts(21, utc(today.start), utc(today.end)));
    const std::vector<TopProduct> expected{
        {QStringLiteral("Kopi"), 3, 5400 + 12000, 1400 + 4000}, // "Kopi Tubruk" line shown under the product's name
        {QStringLiteral("Es batu"), 3, 2500, std::nullopt},     // custom lines of two sales
        {QStringLiteral("Teh"), 1, 5000, 3000},
        {QStringLiteral("Roti"), 1, 3600, std::nullopt},
    };
    EXPECT_EQ(top, expected);
    EXPECT_EQ(await(_reports.topProducts(2, utc(today.start), utc(today.end))).size(), 2u);
}

TEST_F(ReportingDaoTest, TopProductsKeepsTheLimitAndOrdersEqualQuantitiesByRevenue)
{
    // Thirty different custom products, one unit each, priced 1000 to 1029: with equal quantities
    // only revenue is left to order them. The 21 kept run from number 29 down to 29 − 20 = 9.
    std::vector<FixtureLine> lines;
    for (int i = 0; i < 30; ++i)
        lines.push_back({QStringLiteral("custom:%1").arg(i), QStringLiteral("Barang %1").arg(i, 2, 10, QLatin1Char('0')),
                         1000 + i, 1});
    addSale({.id = QStringLiteral("many"), .createdAt = at(15, 12, 0)}, lines);
    const auto today = window(SalesRange::today);
    const auto top = await(_reports.topProducts(21, utc(today.start), utc(today.end)));
    ASSERT_EQ(top.size(), 21u);
    EXPECT_EQ(top.front().name, QStringLiteral("Barang 29"));
    EXPECT_EQ(top.back().name, QStringLiteral("Barang 09"));
}

TEST_F(ReportingDaoTest, RevenueByCategoryPutsArchivedCategoriesAndCustomLinesInOneUnnamedGroup)
{
    addDay();
    const auto today = window(SalesRange::today);
    // Groups are ordered by revenue, not by units: the unnamed group has the most units, 4, but
    // its 5000 + 2500 = 7500 puts it second.
    const auto categories = await(_reports.revenueByCategory(utc(today.start), utc(today.end)));
    const std::vector<CategoryRevenue> expected{
        {QStringLiteral("Minuman"), 3, 17400},
        {std::nullopt, 4, 7500}, // Teh (archived category) and the custom lines
        {QStringLiteral("Makanan"), 1, 3600},
    };
    EXPECT_EQ(categories, expected);
}

TEST_F(ReportingDaoTest, LeakageCountsDiscountsOfLiveSalesAndTheVoidedSalesOfThePeriod)
{
    addDay();
    const auto today = window(SalesRange::today);
    // The 500 discount of s4 isn't counted as a discount, because the sale is voided; it only
    // lowers the voided value to 6000 − 500 = 5500.
    EXPECT_EQ(await(_reports.leakage(utc(today.start), utc(today.end))), (SalesLeakage{1000, 1, 1, 5500}));

    // Voided a day later: yesterday's sale leaks into yesterday, nowhere else.
    addVoid(QStringLiteral("s5"), at(15, 9, 0));
    const auto yesterday = window(SalesRange::yesterday);
    // The period is chosen by the time of the sale, not of the void: s5 was sold on the 14th and
    // voided on the 15th. Today's void count therefore stays at 1 below.
    EXPECT_EQ(await(_reports.leakage(utc(yesterday.start), utc(yesterday.end))), (SalesLeakage{0, 0, 1, 4000}));
    EXPECT_EQ(await(_reports.rangeSales(yesterday.start, hours(1), yesterday.end)).count, 0);
    EXPECT_EQ(await(_reports.leakage(utc(today.start), utc(today.end))).voidCount, 1);
}

// A void pulled from another till keeps the id that till gave it, and two
// tills may void the same sale: no report counts such a sale as live, and
// the leakage counts it once.
TEST_F(ReportingDaoTest, AVoidIsFoundByItsSaleWhateverItsId)
{
    addSale({.id = QStringLiteral("s9"), .createdAt = at(15, 12, 0), .staffName = QStringLiteral("Ani")},
            {kopi(1, QStringLiteral("Kopi")), {QStringLiteral("roti"), QStringLiteral("Roti"), 4000, 1}});
    // This void has an id of its own choosing, so a lookup that builds the void's id from the
    // sale's id would miss it and count s9 as live.
    addVoid(QStringLiteral("s9"), at(15, 12, 5), true, QStringLiteral("7a2e-remote"));
    addSale({.id = QStringLiteral("s10"), .createdAt = at(15, 12, 30)}, {kopi(1, QStringLiteral("Kopi"))});
    addVoid(QStringLiteral("s10"), at(15, 12, 35));
    // A second void of the same sale: a plain join on voids would count s10 twice and give 3 voids
    // worth 22000.
    addVoid(QStringLiteral("s10"), at(15, 12, 40), true, QStringLiteral("c0de-remote"));

    const auto today = window(SalesRange::today);
    const QString from = utc(today.start);
    const QString to = utc(today.end);
    const RangeSales sales = await(_reports.rangeSales(today.start, hours(1), today.end));
    EXPECT_EQ(sales.count, 0);
    EXPECT_EQ(sales.total, 0);
    EXPECT_EQ(sales.bucketCounts, std::vector<qint64>(24, 0));
    EXPECT_EQ(await(_reports.itemsSold(from, to)), 0);
    EXPECT_EQ(await(_reports.salesProfit(from, to)), SalesProfit{});
    EXPECT_TRUE(await(_reports.topProducts(21, from, to)).empty());
    EXPECT_TRUE(await(_reports.revenueByCategory(from, to)).empty());
    EXPECT_TRUE(await(_reports.salesByStaff(from, to)).empty());
    // s9 is worth 6000 + 4000 and s10 6000, so two voided sales make 16000.
    EXPECT_EQ(await(_reports.leakage(from, to)), (SalesLeakage{0, 0, 2, 16000}));

    auto chart = _reports.watchProductSales(QStringLiteral("kopi"), today.start, hours(1), today.end);
    ASSERT_TRUE(waitForValue(*chart, [](const auto& v) { return !v.empty(); }));
    // Noon to 13:00 holds the Kopi lines of both voided sales, so a chart that overlooked either
    // void would show units here.
    EXPECT_EQ((*chart->value())[12].quantity, 0);
}

TEST_F(ReportingDaoTest, SalesByStaffGroupsByStaffIdOrByName)
{
    addDay();
    const auto today = window(SalesRange::today);
    // Ordered by sales total, not by count: Ani has two live sales (500 + 9000) but comes after
    // Budi's single 12000. The voided s4 would have raised Ani to 15000.
    const auto staff = await(_reports.salesByStaff(utc(today.start), utc(today.end)));
    const std::vector<StaffSales> expected{
        {QStringLiteral("Budi"), 1, 12000},
        {QStringLiteral("Ani"), 2, 9500},
        {QStringLiteral("Pemilik"), 1, 7000},
    };
    EXPECT_EQ(staff, expected);
}

TEST_F(ReportingDaoTest, AnEmptyPeriodGivesZerosAndEmptyLists)
{
    addDay();
    const QDateTime from(QDate(2024, 1, 1), QTime(0, 0), Qt::LocalTime);
    const QDateTime to(QDate(2024, 1, 2), QTime(0, 0), Qt::LocalTime);
    const RangeSales sales = await(_reports.rangeSales(from, hours(1), to));
    // Buckets follow from the period, not from the sales, so an empty day still has 24 of them,
    // each zero; the remaining figures equal their defaults.
    EXPECT_EQ(sales, (RangeSales{std::vector<qint64>(24, 0)}));
    EXPECT_EQ(await(_reports.itemsSold(utc(from), utc(to))), 0);
    EXPECT_EQ(await(_reports.salesProfit(utc(from), utc(to))), SalesProfit{});
    // With no revenue the margin is 0 rather than a division by zero.
    EXPECT_EQ(await(_reports.salesProfit(utc(from), utc(to))).marginPercent(), 0);
    EXPECT_TRUE(await(_reports.topProducts(21, utc(from), utc(to))).empty());
    EXPECT_TRUE(await(_reports.revenueByCategory(utc(from), utc(to))).empty());
    EXPECT_TRUE(await(_reports.salesByStaff(utc(from), utc(to))).empty());
    EXPECT_EQ(await(_reports.leakage(utc(from), utc(to))), SalesLeakage{});
}

TEST_F(ReportingDaoTest, ProductChartFollowsNewSalesAndVoids)
{
    addDay();
    const auto today = window(SalesRange::today);
    auto chart = _reports.watchProductSales(QStringLiteral("kopi"), today.start, hours(1), today.end);
    ASSERT_TRUE(waitForValue(*chart, [](const auto& v) { return !v.empty(); }));
    // This refers into the chart's current value, so its checks stand before the writes below,
    // which make the chart change.
    const auto& first = *chart->value();
    ASSERT_EQ(first.size(), 24u);
    EXPECT_EQ(first[0].start, today.start);
    // The chart shows 6000 for s1's Kopi where the top products show 5400, so the two reports are
    // not meant to agree on discounted sales.
    EXPECT_EQ(first[9], (ProductSalesBucket{today.start.addSecs(9 * 3600), 1, 6000})); // gross, no discount share
    EXPECT_EQ(first[10], (ProductSalesBucket{today.start.addSecs(10 * 3600), 2, 12000}));
    EXPECT_EQ(first[11].quantity, 0); // s4 is voided

    addVoid(QStringLiteral("s2"), at(15, 12, 0));
    // The chart is updated after the write, not within it, so the test waits for the new value
    // instead of reading it at once.
    EXPECT_TRUE(waitForValue(*chart, [](const auto& v) { return v[10].quantity == 0; }));
    addSale({.id = QStringLiteral("s8"), .createdAt = at(15, 23, 59)}, {kopi(4, QStringLiteral("Kopi"))});
    EXPECT_TRUE(waitForValue(*chart, [](const auto& v) { return v[23].quantity == 4 && v[23].revenue == 24000; }));
}

TEST_F(ReportingDaoTest, MarginsRoundHalfAwayFromZero)
{
    // Revenue of zero or below gives a margin of 0 whatever the profit is, as the next line shows
    // for −100.
    EXPECT_EQ((SalesProfit{0, 100, 0, 0}).marginPercent(), 0);
    EXPECT_EQ((SalesProfit{-100, 50, 0, 0}).marginPercent(), 0);
    // −1 × 100 ÷ 200 is −0.5, which goes to −1; rounding half upwards would give 0.
    EXPECT_EQ((SalesProfit{200, -1, 0, 0}).marginPercent(), -1); // −0.5
    EXPECT_EQ((SalesProfit{1000, -300, 0, 0}).marginPercent(), -30);
    EXPECT_EQ((TopProduct{QStringLiteral("x"), 1, 1000, std::nullopt}).marginPercent(), 0);
}

// ---------------------------------------------------------------------------
// Buckets across daylight saving
// ---------------------------------------------------------------------------

class ReportingDaoDaylightSavingTest : public SalesFixture
{
protected:
    // No zone is set for the whole fixture, unlike the Jakarta one: each test sets its own as its
    // first step, before any local time is converted.
    ReportingDaoDaylightSavingTest() : _reports(_db) {}

    void sale(const QString& id, const QString& createdAt)
    {
        // Each sale is one unit of the same custom product, so bucket counts and chart units can
        // be compared directly.
        addSale({.id = id, .createdAt = createdAt}, {{QStringLiteral("custom:x"), QStringLiteral("Es"), 1000, 1}});
    }

    ReportingDao _reports;
};

TEST_F(ReportingDaoDaylightSavingTest, TheRepeatedHourOfTheDayClocksGoBackKeepsItsOwnSales)
{
    test_support::TimeZoneScope zone("America/New_York"); // 3 November 2024: 02:00 EDT becomes 01:00 EST
    // Times are given in UTC because 01:30 local occurs twice on this day and couldn't name one of
    // the two moments.
    sale(QStringLiteral("early"), QStringLiteral("2024-11-03T05:30:00.000Z")); // 01:30 EDT
    sale(QStringLiteral("late"), QStringLiteral("2024-11-03T06:30:00.000Z"));  // 01:30 EST
    sale(QStringLiteral("last"), QStringLiteral("2024-11-04T04:59:00.000Z"));  // 23:59 EST
    sale(QStringLiteral("next"), QStringLiteral("2024-11-04T05:00:00.000Z"));  // the next day's midnight

    const auto today = SalesRangeLabels::window(SalesRange::today, QDateTime(QDate(2024, 11, 3), QTime(12, 0), Qt::LocalTime));
    const auto starts = ReportingDao::_bucketStarts(today.start, today.end, hours(1));
    // The day runs from 04:00 UTC to 05:00 UTC on the 4th, which is 25 hours. Buckets 1 and 2 both
    // read 01:00 local and differ only in their UTC offset.
    ASSERT_EQ(starts.size(), 25);
    EXPECT_EQ(starts[1].time().hour(), 1);
    EXPECT_EQ(starts[2].time().hour(), 1);

    const RangeSales sales = await(_reports.rangeSales(today.start, hours(1), today.end));
    ASSERT_EQ(sales.bucketCounts.size(), 25u);
    EXPECT_EQ(sales.bucketCounts[1], 1);
    EXPECT_EQ(sales.bucketCounts[2], 1);
    // 04:59 UTC lies in the 25th hour, 04:00 to 05:00 UTC, so it gets index 24; "next" falls on
    // the exclusive end and isn't counted.
    EXPECT_EQ(sales.bucketCounts[24], 1);
    EXPECT_EQ(sales.count, 3);

    auto chart = _reports.watchProductSales(QStringLiteral("custom:x"), today.start, hours(1), today.end);
    ASSERT_TRUE(waitForValue(*chart, [](const auto& v) { return !v.empty(); }));
    EXPECT_EQ((*chart->value())[1].quantity, 1);
    EXPECT_EQ((*chart->value())[2].quantity, 1);
}

TEST_F(ReportingDaoDaylightSavingTest, DayBucketsFollowLocalMidnightsAcrossTheShortDay)
{
    test_support::TimeZoneScope zone("Europe/Berlin"); // 31 March 2024 has 23 hours
    sale(QStringLiteral("a"), localUtc(2024, 3, 30, 23, 59));
    sale(QStringLiteral("b"), localUtc(2024, 3, 31, 0, 0));
    sale(QStringLiteral("c"), localUtc(2024, 3, 31, 23, 30));
    // This one tells local midnights from fixed steps: counting 24 hours at a time from 27 March,
    // the bucket of 1 April would start at 01:00 local, and a sale at 00:10 would fall into the
    // 31st.
    sale(QStringLiteral("d"), localUtc(2024, 4, 1, 0, 10));

    const auto last7 = SalesRangeLabels::window(SalesRange::last7, QDateTime(QDate(2024, 4, 2), QTime(9, 0), Qt::LocalTime));
    const auto starts = ReportingDao::_bucketStarts(last7.start, last7.end, hours(24));
    ASSERT_EQ(starts.size(), 7);
    for (const auto& start : starts)
        EXPECT_EQ(start.time(), QTime(0, 0)) << start.toString(Qt::ISODate).toStdString();

    const RangeSales sales = await(_reports.rangeSales(last7.start, hours(24), last7.end));
    // 27 March ... 2 April: the 30th, the 31st (two sales) and 1 April.
    EXPECT_EQ(sales.bucketCounts, (std::vector<qint64>{0, 0, 0, 1, 2, 1, 0}));

    // Hour buckets of the short day: 23 of them, 02:00 skipped.
    const auto shortDay = SalesRangeLabels::window(SalesRange::today, QDateTime(QDate(2024, 3, 31), QTime(12, 0), Qt::LocalTime));
    const RangeSales hoursOfDay = await(_reports.rangeSales(shortDay.start, hours(1), shortDay.end));
    ASSERT_EQ(hoursOfDay.bucketCounts.size(), 23u);
    // "b" at 00:00 is in the first bucket. "c" at 23:30 comes only 22.5 hours after midnight, so
    // it lands in index 22, the last one.
    EXPECT_EQ(hoursOfDay.bucketCounts.front(), 1);
    EXPECT_EQ(hoursOfDay.bucketCounts.back(), 1);
}

TEST(ReportingDaoBucketsTest, HourBucketsStartAtTheWholeHourAndDayBucketsAtMidnight)
{
    test_support::TimeZoneScope zone("Asia/Jakarta");
    const QDateTime from(QDate(2024, 3, 15), QTime(9, 41, 12, 500), Qt::LocalTime);
    // The start is rounded down to 09:00 while the end stays at 12:41:12.5, so a three-hour span
    // touches four whole hours: 9, 10, 11 and 12.
    const auto hourly = ReportingDao::_bucketStarts(from, from.addSecs(3 * 3600), hours(1));
    ASSERT_EQ(hourly.size(), 4);
    EXPECT_EQ(hourly[0], QDateTime(QDate(2024, 3, 15), QTime(9, 0), Qt::LocalTime));
    EXPECT_EQ(hourly[3], QDateTime(QDate(2024, 3, 15), QTime(12, 0), Qt::LocalTime));

    // A width of 48 hours steps two calendar days at a time: the 15th and the 17th. The next
    // start, the 19th, lies past the end on the 18th.
    const auto daily = ReportingDao::_bucketStarts(from, from.addDays(3), hours(48));
    ASSERT_EQ(daily.size(), 2);
    EXPECT_EQ(daily[0], QDateTime(QDate(2024, 3, 15), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(daily[1], QDateTime(QDate(2024, 3, 17), QTime(0, 0), Qt::LocalTime));
    const QDateTime nine(QDate(2024, 3, 15), QTime(9, 0), Qt::LocalTime);
    // A period whose start equals its end has no buckets, even on a whole hour; a width of zero is
    // refused with an exception, as it could never reach the end.
    EXPECT_TRUE(ReportingDao::_bucketStarts(nine, nine, hours(1)).empty());
    EXPECT_THROW(ReportingDao::_bucketStarts(from, from.addDays(1), hours(0)), std::invalid_argument);
}

} // namespace
