/*
 * Pins down the numbers and Indonesian texts of the summary feature by feeding small hand-built
 * values in and comparing the results with literals. Sales and statistics come from the helpers or
 * are filled in by hand, may pass through SummaryComparison or SummaryFigures::Input, and are read
 * back from the QVariantMap a panel method returns, so its string keys are checked too. Tests that
 * depend on the calendar open a TimeZoneScope before they build dates, because local() yields
 * times in the zone then in force. Values at the limits of 64 bits show where a figure rounds,
 * saturates or turns unreadable.
 */
#include "core/MoneyFormat.h"
#include "core/tests/TimeZoneScope.h"
#include "features/shell/ShellStrings.h"
#include "features/summary/SummaryChartMath.h"
#include "features/summary/SummaryComparison.h"
#include "features/summary/SummaryFigures.h"
#include "features/summary/SummaryMonthSheetController.h"
#include "features/summary/SummaryPeriod.h"
#include "features/summary/SummaryStockFigures.h"

#include <gtest/gtest.h>

#include <limits>

namespace varnoq::testing {

namespace {

// Qt::LocalTime ties the result to the zone of the process, so a test that checks day limits or
// clock changes must have its TimeZoneScope alive before it calls this.
QDateTime local(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// The function-local static calls appStrings() on first use, and later calls return a reference to
// that same object.
const AppLocalizations& strings()
{
    static const auto s = appStrings();
    return *s;
}

// Sets the total and the count and leaves the other fields at their defaults; tests that need cash
// amounts or bucket counts fill those in themselves.
RangeSales salesOf(qint64 total, qint64 count = 1)
{
    RangeSales s;
    s.total = total;
    s.count = count;
    return s;
}

// One unit sold for 1000. Without a profit argument the profit stays empty, which is different
// from a profit of zero.
TopProduct product(int i, std::optional<qint64> profit = std::nullopt)
{
    return TopProduct{QStringLiteral("Produk %1").arg(i), 1, 1000, profit};
}

// itemsSold is a fixed 40 whatever the list lengths are. The lists hold at most 21 products of one
// unit, so a subtitle of 40 can't have come from adding up the rows.
SummaryRangeStats statsWith(int products, int categories)
{
    SummaryRangeStats s;
    s.itemsSold = 40;
    for (int i = 0; i < products; ++i)
        s.topProducts.push_back(product(i + 1));
    for (int i = 0; i < categories; ++i)
        s.categories.push_back(CategoryRevenue{QStringLiteral("Kategori %1").arg(i + 1), 1, 1000});
    return s;
}

} // namespace

TEST(SummaryChartMathTest, TicksFollowTheOneTwoFiveSteps)
{
    // Ticks run from the top down to 0, and in these cases the step is the smallest of 1, 2, 5,
    // 10, 20, 50 and so on that covers the maximum in at most three intervals. For 23, a step of 5
    // would need five intervals, so the step is 10 and the top is 30. A maximum of 0 still gives a
    // top of 1, which keeps the scale from having no height.
    const std::vector<std::pair<qint64, QList<qint64>>> cases{
        {0, {1, 0}}, {1, {1, 0}}, {2, {2, 1, 0}}, {5, {6, 4, 2, 0}}, {9, {10, 5, 0}},
        {23, {30, 20, 10, 0}}, {120, {150, 100, 50, 0}}, {1000, {1000, 500, 0}},
    };
    for (const auto& [max, ticks] : cases)
        EXPECT_EQ(summaryChartTicks(max), ticks) << max;
    // Rounding the largest 64-bit value up to a whole step could wrap to a negative number, so
    // this checks the sign of the top tick and that the list still ends at 0, not the exact ticks.
    const QList<qint64> huge = summaryChartTicks(std::numeric_limits<qint64>::max());
    EXPECT_EQ(huge.last(), 0);
    EXPECT_GE(huge.first(), 0);
}

TEST(SummaryChartMathTest, GeometryOfTheArea)
{
    // In an area 160 high the maximum sits 8 below the upper edge and zero sits at 159, since y
    // grows downwards. A top of 0 must land on the zero line as well instead of dividing by zero.
    EXPECT_DOUBLE_EQ(summaryChartY(30, 30, 160), 8.0);
    EXPECT_DOUBLE_EQ(summaryChartY(0, 30, 160), 159.0);
    EXPECT_DOUBLE_EQ(summaryChartY(5, 0, 160), 159.0);
    // The labels take no height argument: the topmost one starts at 1 and the one for zero at 152,
    // so they are placed on the same fixed area as the lines.
    EXPECT_DOUBLE_EQ(summaryTickLabelTop(30, 30), 1.0);
    EXPECT_DOUBLE_EQ(summaryTickLabelTop(0, 30), 152.0);
    // An empty bucket keeps a sliver of 2 % so that its bar stays visible; from there the fraction
    // follows the value, with 5 of 10 giving one half.
    EXPECT_DOUBLE_EQ(summaryBarFraction(0, 10), 0.02);
    EXPECT_DOUBLE_EQ(summaryBarFraction(10, 10), 1.0);
    EXPECT_DOUBLE_EQ(summaryBarFraction(5, 10), 0.5);
}

TEST(SummaryPeriodTest, BucketLabelsFor24HoursAnd7And30Days)
{
    test_support::TimeZoneScope zone("Asia/Jakarta");
    const QDateTime now = local(2024, 3, 15, 10);
    // The second argument is the chosen month; empty means that the range counts. An ordinary day
    // has 24 hourly labels although the clock stands at 10:00, so hours still to come are
    // included.
    const QStringList hours = SummaryPeriod::at(SalesRange::today, std::nullopt, now).bucketLabels();
    ASSERT_EQ(hours.size(), 24);
    EXPECT_EQ(hours.first(), QStringLiteral("00:00"));
    EXPECT_EQ(hours.at(18), QStringLiteral("18:00"));
    EXPECT_EQ(summaryLabelEvery(true, 24), 6);

    // Seven days includes today, so the first bucket is six days back. Day and month carry no
    // leading zero here, unlike in the eyebrow text.
    const QStringList week = SummaryPeriod::at(SalesRange::last7, std::nullopt, now).bucketLabels();
    EXPECT_EQ(week, (QStringList{"9/3", "10/3", "11/3", "12/3", "13/3", "14/3", "15/3"}));
    EXPECT_EQ(summaryLabelEvery(false, 7), 1);

    // Twenty-nine days before 15 March is 15 February because 2024 is a leap year; in a common
    // year the first label would be 14/2.
    const QStringList month = SummaryPeriod::at(SalesRange::last30, std::nullopt, now).bucketLabels();
    ASSERT_EQ(month.size(), 30);
    EXPECT_EQ(month.first(), QStringLiteral("15/2"));
    EXPECT_EQ(month.at(5), QStringLiteral("20/2"));
    // Eight daily buckets are already enough to thin the labels to one in five, while the seven of
    // a week above keep one each.
    EXPECT_EQ(summaryLabelEvery(false, 8), 5);
}

TEST(SummaryPeriodTest, DaysOf23And25HoursKeepOneLabelPerBucket)
{
    test_support::TimeZoneScope zone("Europe/Berlin");
    // The clocks go forward on 31 March 2024 and back on 27 October.
    const SummaryPeriod spring = SummaryPeriod::at(SalesRange::last7, std::nullopt, local(2024, 4, 2, 12));
    // 31 March has 23 hours here. The labels must follow calendar dates, with that day present
    // once and 1 April right after it.
    EXPECT_EQ(spring.bucketLabels(), (QStringList{"27/3", "28/3", "29/3", "30/3", "31/3", "1/4", "2/4"}));
    EXPECT_EQ(spring.eyebrow(), QStringLiteral("27 Mar 2024 – 02 Apr 2024"));
    const SummaryPeriod autumn = SummaryPeriod::at(SalesRange::last30, std::nullopt, local(2024, 10, 28, 12));
    // The day of 25 hours sits at index 28. Stepping by 24 hours from its midnight would end at
    // 23:00 on the same date and repeat 27/10, so the last label shows whether the steps are
    // calendar days.
    const QStringList labels = autumn.bucketLabels();
    ASSERT_EQ(labels.size(), 30);
    EXPECT_EQ(labels.last(), QStringLiteral("28/10"));
    EXPECT_EQ(labels.at(28), QStringLiteral("27/10"));
    EXPECT_EQ(autumn.eyebrow(), QStringLiteral("29 Sep 2024 – 28 Okt 2024"));

    // At 02:00 the clock jumps to 03:00, so the day has 23 buckets and index 2 reads 03:00. An
    // index therefore can't be taken as the hour on such a day.
    const QStringList shortDay = SummaryPeriod::at(SalesRange::today, std::nullopt, local(2024, 3, 31, 12)).bucketLabels();
    ASSERT_EQ(shortDay.size(), 23);
    EXPECT_EQ(shortDay.at(2), QStringLiteral("03:00"));
}

TEST(SummaryPeriodTest, LabelsOfTheShownPeriod)
{
    test_support::TimeZoneScope zone("Asia/Jakarta");
    const QDateTime now = local(2024, 3, 15, 10);
    const SummaryPeriod week = SummaryPeriod::at(SalesRange::last7, std::nullopt, now);
    EXPECT_EQ(week.label(strings()), QStringLiteral("7 hari"));
    EXPECT_EQ(week.eyebrow(), QStringLiteral("09 Mar 2024 – 15 Mar 2024"));
    EXPECT_EQ(week.previousLabel(strings()), QStringLiteral("Periode sebelumnya"));
    EXPECT_FALSE(week.hourly());
    // A period of a single day shows one date instead of a span, and its buckets are hours.
    const SummaryPeriod yesterday = SummaryPeriod::at(SalesRange::yesterday, std::nullopt, now);
    EXPECT_EQ(yesterday.eyebrow(), QStringLiteral("14 Mar 2024"));
    EXPECT_TRUE(yesterday.hourly());
    // A chosen month overrides the range: although today is passed, the buckets are days and the
    // label names the month. The previous period is then the calendar month before, here across
    // the turn of the year.
    const SummaryPeriod january = SummaryPeriod::at(SalesRange::today, local(2024, 1, 1), now);
    EXPECT_EQ(january.label(strings()), QStringLiteral("Jan 2024"));
    EXPECT_EQ(january.previousLabel(strings()), QStringLiteral("Des 2023"));
    EXPECT_FALSE(january.hourly());
}

TEST(SummaryComparisonTest, DirectionComesFromTheTotals)
{
    struct Case {
        qint64 previous;
        qint64 current;
        std::optional<qint64> percent;
        SummaryComparison::Direction direction;
    };
    using D = SummaryComparison::Direction;
    const qint64 big = std::numeric_limits<qint64>::max();
    // The percentage has no sign; the direction carries it. From 3000 to 1000 the change is 2000 /
    // 3000, or 66.7 %, shown as 67 and lower. Equal totals, or a previous total of 0, give no
    // percentage and no direction. The last three rows would overflow if the difference were
    // simply multiplied by 100 in 64 bits; the rise from 1 is capped at the largest value.
    const std::vector<Case> cases{
        {3000, 1000, 67, D::lower},
        {1000, 1004, 0, D::higher}, // +0.4 % is a rise, shown as 0 %
        {1000, 996, 0, D::lower},
        {1000, 1005, 1, D::higher}, // half away from zero
        {1000, 1000, std::nullopt, D::none},
        {0, 5000, std::nullopt, D::none},
        {big - 10, big, 0, D::higher},
        {1, big, big, D::higher},
        {big, 0, 100, D::lower},
    };
    for (const Case& c : cases) {
        const SummaryComparison cmp = SummaryComparison::of(salesOf(c.previous), salesOf(c.current), QStringLiteral("x"));
        EXPECT_EQ(cmp.percent, c.percent) << c.previous << " -> " << c.current;
        EXPECT_EQ(cmp.direction, c.direction) << c.previous << " -> " << c.current;
    }
}

TEST(SummaryComparisonTest, ARiseThatRoundsToZeroShowsTheUpCaret)
{
    SummaryFigures::Input in;
    // The rise is 400 on 100000, or 0.4 %. The icon must follow the direction and not the rounded
    // percentage, or it would contradict "lebih tinggi". The sentence also writes the label's
    // first letter in lower case.
    in.sales = salesOf(100400);
    in.comparison = SummaryComparison::of(salesOf(100000), in.sales, QStringLiteral("Periode sebelumnya"));
    const QVariantMap p = SummaryFigures(strings()).revenuePanel(in);
    EXPECT_EQ(p.value("comparisonIcon").toString(), QStringLiteral("caret-up"));
    EXPECT_EQ(p.value("comparisonText").toString(), QStringLiteral("0% lebih tinggi dari periode sebelumnya"));
}

TEST(SummaryFiguresTest, AveragesRoundHalfAwayFromZero)
{
    // 10000 / 3 is 3333.33 and goes down, while 5 / 2 is exactly halfway and goes up to 3. A count
    // of zero yields 0 rather than a division by zero.
    EXPECT_EQ(SummaryFigures::average(10000, 3), 3333);
    EXPECT_EQ(SummaryFigures::average(5, 2), 3);
    EXPECT_EQ(SummaryFigures::average(0, 0), 0);
    // The largest value is odd, so its half ends in .5 and rounds up. Adding half the divisor
    // before dividing would overflow here.
    EXPECT_EQ(SummaryFigures::average(std::numeric_limits<qint64>::max(), 2), std::numeric_limits<qint64>::max() / 2 + 1);
}

TEST(SummaryFiguresTest, ProfitPanelCases)
{
    struct Case {
        SalesProfit profit;
        QString value;
        QString hint;
        QString margin;
        bool loss;
    };
    // The four profit numbers are the revenue the margin is taken from, the profit, the items that
    // count towards it and the items sold. In the first row 2500 / 10000 gives 25 %; in the second
    // 10 - 7 leaves three items without a cost. With no counted items the panel shows dashes, and
    // the hint depends on whether anything was sold. A loss keeps its minus sign in the margin
    // too.
    const std::vector<Case> cases{
        {{10000, 2500, 4, 4}, money(2500), "Semua barang punya modal", "25%", false},
        {{10000, 2500, 7, 10}, money(2500), "3 barang tanpa modal tidak dihitung", "25%", false},
        {{10000, -1500, 2, 2}, money(-1500), "Semua barang punya modal", "-15%", true},
        {{0, 0, 0, 5}, "—", "Isi modal produk untuk melihat laba.", "—", false},
        {{0, 0, 0, 0}, "—", "Belum ada penjualan pada periode ini.", "—", false},
        // Sums past 64 bits (lines stored before the amount bound): that
        // figure alone reads "Tidak terbaca".
        {{0, 0, 0, std::nullopt}, "—", "Isi modal produk untuk melihat laba.", "—", false},
        {{10000, 2500, 7, std::nullopt}, money(2500), "Tidak terbaca", "25%", false},
        {{std::nullopt, 2500, 4, 4}, money(2500), "Semua barang punya modal", "Tidak terbaca", false},
        {{10000, std::nullopt, std::nullopt, 10}, "Tidak terbaca", "Tidak terbaca", "Tidak terbaca", false},
    };
    for (const Case& c : cases) {
        SummaryRangeStats stats;
        stats.profit = c.profit;
        const QVariantMap p = SummaryFigures(strings()).profitPanel(stats);
        EXPECT_EQ(p.value("value").toString(), c.value);
        EXPECT_EQ(p.value("hint").toString(), c.hint);
        EXPECT_EQ(p.value("margin").toString(), c.margin);
        EXPECT_EQ(p.value("loss").toBool(), c.loss);
    }
    // Statistics that have not arrived yet are an empty optional, which is a loading state and not
    // a period without sales.
    EXPECT_TRUE(SummaryFigures(strings()).profitPanel(std::nullopt).value("loading").toBool());
}

TEST(SummaryFiguresTest, BestSellersShowFiveAndTheSheetTwentyWithTheHint)
{
    const SummaryFigures figures(strings());
    struct Case {
        int products;
        bool more;
        int sheetRows;
        QString hint;
    };
    // The panel cuts at 5 rows and the sheet at 20. "more" appears from the sixth product, and the
    // hint from the twenty-first, where the sheet really leaves one out; at exactly 20 it stays
    // empty.
    const std::vector<Case> cases{{5, false, 5, ""}, {6, true, 6, ""}, {20, true, 20, ""},
                                  {21, true, 20, "Menampilkan 20 produk teratas."}};
    for (const Case& c : cases) {
        const SummaryRangeStats stats = statsWith(c.products, 0);
        const QVariantMap panel = figures.topProductsPanel(stats, true);
        EXPECT_EQ(panel.value("rows").toList().size(), std::min(c.products, 5)) << c.products;
        EXPECT_EQ(panel.value("more").toBool(), c.more) << c.products;
        const QVariantMap sheet = figures.topProductsSheet(stats, true);
        EXPECT_EQ(sheet.value("rows").toList().size(), c.sheetRows) << c.products;
        EXPECT_EQ(sheet.value("hint").toString(), c.hint) << c.products;
        EXPECT_EQ(sheet.value("subtitle").toString(), QStringLiteral("40 barang terjual"));
    }
    // 12000 of 30000 makes the margin of 40 %. This product needs its own profit value, because
    // those from statsWith have none.
    SummaryRangeStats withProfit = statsWith(0, 0);
    withProfit.topProducts.push_back(TopProduct{QStringLiteral("Kopi"), 3, 30000, 12000});
    const QVariantMap row = figures.topProductsPanel(withProfit, true).value("rows").toList().first().toMap();
    EXPECT_EQ(row.value("subtitle").toString(), QStringLiteral("Laba ") + money(12000) + QStringLiteral(" · margin 40%"));
    EXPECT_EQ(row.value("quantity").toString(), QStringLiteral("3×"));
    // With the second argument false the subtitle is empty even though the product has a profit,
    // so the flag decides and not the data.
    EXPECT_TRUE(figures.topProductsPanel(withProfit, false).value("rows").toList().first().toMap()
                    .value("subtitle").toString().isEmpty());
}

TEST(SummaryFiguresTest, OrdersPanelShowsSixCategoriesThenLihatSemua)
{
    const SummaryFigures figures(strings());
    // Six categories fit without a link to the rest. A seventh leaves the panel at six rows and
    // turns "more" on, while the sheet lists the full seven. The average is 10000 / 3, rounded to
    // 3333.
    for (const auto& [count, more] : std::vector<std::pair<int, bool>>{{6, false}, {7, true}}) {
        SummaryFigures::Input in;
        in.sales = salesOf(10000, 3);
        in.stats = statsWith(0, count);
        const QVariantMap p = figures.ordersPanel(in);
        EXPECT_EQ(p.value("categories").toList().size(), 6);
        EXPECT_EQ(p.value("more").toBool(), more);
        EXPECT_EQ(p.value("average").toString(), money(3333));
        EXPECT_EQ(figures.categoriesSheet(*in.stats).value("rows").toList().size(), count);
    }
    // A category without a name must still get a row, shown under the fallback "Lainnya".
    SummaryRangeStats unnamed;
    unnamed.categories.push_back(CategoryRevenue{std::nullopt, 2, 500});
    SummaryFigures::Input in;
    in.stats = unnamed;
    EXPECT_EQ(figures.ordersPanel(in).value("categories").toList().first().toMap().value("name").toString(),
              QStringLiteral("Lainnya"));
}

TEST(SummaryFiguresTest, ChartCutsNothingButCountsBothSeriesForTheTop)
{
    test_support::TimeZoneScope zone("Asia/Jakarta");
    SummaryFigures::Input in;
    // The chosen month is February 2024 with 29 days, already over on 15 March, and it is compared
    // with the 31 days of January.
    in.shown = SummaryPeriod::at(SalesRange::today, local(2024, 2, 1), local(2024, 3, 15, 10));
    in.sales.bucketCounts.assign(29, 1);
    RangeSales previous;
    previous.bucketCounts.assign(31, 0);
    // The largest value of both series is on the last day of the longer one. Cutting January to 29
    // days would lose it and give a top of 1; counting it gives 23, which the tick steps raise to
    // 30.
    previous.bucketCounts[30] = 23;
    in.comparison = SummaryComparison::of(previous, in.sales, QStringLiteral("Jan 2024"));
    in.compare = true;
    const QVariantMap chart = SummaryFigures(strings()).chartPanel(in);
    EXPECT_TRUE(chart.value("showComparison").toBool());
    EXPECT_EQ(chart.value("top").toDouble(), 30.0);
    EXPECT_EQ(chart.value("previousValues").toList().size(), 31);
    EXPECT_EQ(chart.value("title").toString(), QStringLiteral("Transaksi per hari"));
    // The list keeps an entry for a day whose label is thinned out, as an empty string, so that
    // indexes still match the buckets. One in five is shown: 1/2, then 6/2.
    const QVariantList labels = chart.value("labels").toList();
    EXPECT_EQ(labels.at(0).toString(), QStringLiteral("1/2"));
    EXPECT_EQ(labels.at(1).toString(), QString());
    EXPECT_EQ(labels.at(5).toString(), QStringLiteral("6/2"));

    // No previous data yet: the bar chart and an unselected chip.
    in.comparison.reset();
    // in.compare is still true here, so the chip shows as selected only when there is also a
    // comparison to draw. Without January the largest value is 1, and so is the top.
    const QVariantMap bars = SummaryFigures(strings()).chartPanel(in);
    EXPECT_FALSE(bars.value("compareSelected").toBool());
    EXPECT_FALSE(bars.value("showComparison").toBool());
    EXPECT_EQ(bars.value("top").toDouble(), 1.0);
    EXPECT_EQ(bars.value("bars").toList().first().toMap().value("tooltip").toString(), QStringLiteral("1/2 · 1"));

    // All zero: the empty text, even with the comparison on.
    in.sales.bucketCounts.assign(29, 0);
    in.comparison = SummaryComparison::of(previous, in.sales, QStringLiteral("Jan 2024"));
    // January still has its 23 sales on the last day, yet the empty text wins, because it depends
    // on the shown period alone.
    const QVariantMap empty = SummaryFigures(strings()).chartPanel(in);
    EXPECT_TRUE(empty.value("empty").toBool());
    EXPECT_FALSE(empty.value("showComparison").toBool());
}

TEST(SummaryFiguresTest, PaymentSplitsCashAndNonCash)
{
    // Non-cash has no fields of its own here; it is what remains: 34000 - 25000 = 9000 and 3 - 2 =
    // 1 sale.
    RangeSales s;
    s.total = 34000;
    s.count = 3;
    s.cash = 25000;
    s.cashCount = 2;
    const QVariantMap p = SummaryFigures(strings()).paymentPanel(s);
    EXPECT_TRUE(p.value("barShown").toBool());
    EXPECT_EQ(p.value("cashLabel").toString(), QStringLiteral("Tunai · 2"));
    EXPECT_EQ(p.value("nonCashLabel").toString(), QStringLiteral("Non-tunai · 1"));
    EXPECT_EQ(p.value("nonCashValue").toString(), money(9000));
    EXPECT_NEAR(p.value("cashPart").toDouble(), 25000.0 / 34000.0, 1e-9);
}

TEST(SummaryStockFiguresTest, NetChangeIsSignedOnlyAboveZero)
{
    // With 0 as the second argument of the line, its change equals q, so the expected texts are
    // plain sums of the numbers passed in.
    const auto session = [](std::vector<qint64> changes) {
        QList<OpnameLine> lines;
        for (const qint64 q : changes)
            lines.append(OpnameLine(QStringLiteral("P"), 0, q));
        return OpnameSession(QStringLiteral("o"), QStringLiteral("2024-03-15T03:00:00.000Z"), std::nullopt, false, lines);
    };
    EXPECT_EQ(SummaryStockFigures::netChange(session({10, 2}), strings()), QStringLiteral("+12"));
    EXPECT_EQ(SummaryStockFigures::netChange(session({3, -3}), strings()), QStringLiteral("0"));
    EXPECT_EQ(SummaryStockFigures::netChange(session({-1, -3}), strings()), QStringLiteral("-4"));
}

// A receipt's units and a count's net change are sums of stored lines: a
// line stored before the amount bound (or by a faulty peer) may carry them
// past 64 bits, and then that figure alone reads "Tidak terbaca".
TEST(SummaryStockFiguresTest, SumsPast64BitsShowAsUnreadable)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    struct Case
    {
        const char* what;
        std::vector<qint64> quantities;
        QString units;
        QString net;
    };
    // The limit itself is still readable, as most - 1 plus 1 shows. "back inside" ends at a sum
    // that would fit, but it passes the limit on the way and must stay unreadable. Both good rows
    // use the same "P" twice and still read "2 produk", so lines are counted, not distinct
    // products.
    const std::vector<Case> cases = {
        {"small", {10, 2}, QStringLiteral("2 produk · 12 unit"), QStringLiteral("+12")},
        {"largest", {most - 1, 1}, QStringLiteral("2 produk · %1 unit").arg(most), QStringLiteral("+%1").arg(most)},
        {"past the top", {most, 1}, QStringLiteral("Tidak terbaca"), QStringLiteral("Tidak terbaca")},
        {"past the bottom", {least, -1}, QStringLiteral("Tidak terbaca"), QStringLiteral("Tidak terbaca")},
        {"back inside", {most, 1, -5}, QStringLiteral("Tidak terbaca"), QStringLiteral("Tidak terbaca")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<IncomingLine> received;
        QList<OpnameLine> counted;
        // The same quantities go into a receipt and a count, so one table checks both sums.
        for (const qint64 q : c.quantities) {
            received.append(IncomingLine(QStringLiteral("P"), q));
            counted.append(OpnameLine(QStringLiteral("P"), 0, q));
        }
        const std::vector<IncomingBatch> receipts{IncomingBatch(QStringLiteral("r"), QStringLiteral("2024-03-15T03:00:00.000Z"),
                                                                std::nullopt, std::nullopt, false, received)};
        const std::vector<OpnameSession> counts{
            OpnameSession(QStringLiteral("o"), QStringLiteral("2024-03-15T03:00:00.000Z"), std::nullopt, false, counted)};
        const QVariantMap figures = SummaryStockFigures(strings()).build(
            AsyncValue<std::vector<IncomingBatch>>::data(receipts), AsyncValue<std::vector<OpnameSession>>::data(counts));
        // value(0) on an empty list gives an empty QVariant, so a missing entry fails the
        // comparison below instead of ending the run.
        const QVariantMap receipt = figures.value("deliveries").toList().value(0).toMap();
        const QVariantMap count = figures.value("opnames").toList().value(0).toMap();
        EXPECT_EQ(receipt.value("text").toString(), c.units);
        EXPECT_EQ(count.value("net").toString(), c.net);
    }
}

TEST(SummaryMonthSheetTest, BoundsOfTheYearsAndMonths)
{
    test_support::TimeZoneScope zone("Asia/Jakarta");
    const QDateTime now = local(2024, 3, 15, 10);
    // Without a chosen month the sheet starts in the year of now, which is also the last one it
    // can reach.
    SummaryMonthSheetController fresh(std::nullopt, now);
    EXPECT_EQ(fresh.year(), 2024);
    EXPECT_FALSE(fresh.nextYearEnabled());
    const QVariantList cells = fresh.cells();
    ASSERT_EQ(cells.size(), 12);
    EXPECT_EQ(cells.at(0).toMap().value("label").toString(), QStringLiteral("Jan"));
    // cells() is indexed from 0 but pick() and monthEnabled() count months from 1: index 2 is
    // March, the current month and the last one enabled.
    EXPECT_TRUE(cells.at(2).toMap().value("enabled").toBool());
    EXPECT_FALSE(cells.at(3).toMap().value("enabled").toBool());
    for (const QVariant& cell : cells)
        EXPECT_FALSE(cell.toMap().value("selected").toBool());
    // A pick returns local midnight on the first of the month. A month still to come gives an
    // invalid date, which callers have to test for.
    EXPECT_EQ(fresh.pick(3), local(2024, 3, 1));
    EXPECT_FALSE(fresh.pick(4).isValid());
    fresh.nextYear();
    EXPECT_EQ(fresh.year(), 2024);

    SummaryMonthSheetController earlier(local(2022, 5, 1), now);
    EXPECT_EQ(earlier.year(), 2022);
    EXPECT_TRUE(earlier.cells().at(4).toMap().value("selected").toBool());
    // The selection belongs to May 2022, so May 2021 isn't marked. December is open in a past
    // year, since the limit is the current month and not a month number.
    earlier.previousYear();
    EXPECT_EQ(earlier.year(), 2021);
    EXPECT_FALSE(earlier.cells().at(4).toMap().value("selected").toBool());
    EXPECT_TRUE(earlier.monthEnabled(12));
    // Three steps from 2021 reach 2024, where nextYear() then has nowhere left to go.
    earlier.nextYear();
    earlier.nextYear();
    earlier.nextYear();
    EXPECT_EQ(earlier.year(), 2024);
    EXPECT_FALSE(earlier.nextYearEnabled());
    // The change from three to four columns falls exactly at a width of 460.
    EXPECT_EQ(earlier.columnsFor(459), 3);
    EXPECT_EQ(earlier.columnsFor(460), 4);
}

} // namespace varnoq::testing
