/*
 * Checks the summary controller against a test store with a settable clock and manually advanced
 * timers. Most tests fill the store, create a controller, change one condition and wait until
 * loading has settled before reading figures. The load sequence number shows whether a reload took
 * place, and the query count shows how far a load got. Because time is driven by the tests, cases
 * such as midnight and the progress delay do not depend on real waiting.
 */
#include "SummaryStore.h"

#include "container/Providers.h"
#include "core/BusinessMode.h"
#include "core/MoneyFormat.h"
#include "data/db/PosDao.h"
#include "features/summary/SummaryMonthSheetController.h"

#include <QSignalSpy>

namespace varnoq::testing {

namespace {

class SummaryControllerTest : public SummaryStore {};

// A missing key gives an empty map, so a later lookup reads as false or as empty text instead of
// failing.
QVariantMap mapAt(const QVariantMap& m, const char* key)
{
    return m.value(QString::fromLatin1(key)).toMap();
}

} // namespace

TEST_F(SummaryControllerTest, FirstLoadReadsEveryFigureOfTodayInOrder)
{
    fillTwoPeriods();
    auto c = makeController();
    ASSERT_TRUE(c->ready());
    EXPECT_FALSE(c->failed());
    // A complete load takes two queries, one for the sales and one for the details. Other tests
    // count on this number.
    EXPECT_EQ(c->queriesSent(), 2);

    const RangeSales& s = *c->rangeSales();
    EXPECT_EQ(s.bucketCounts.size(), 24u);
    // Buckets are counted from midnight, so index 9 holds the sales from 09:00 up to 10:00.
    EXPECT_EQ(s.bucketCounts[9], 2);
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.total, 34000);
    EXPECT_EQ(s.cash, 25000);
    EXPECT_EQ(s.takeaway, 1);
    EXPECT_EQ(c->stats()->itemsSold, 4);
    EXPECT_EQ(c->stats()->profit.trackedUnits, 3);
    EXPECT_EQ(c->stats()->profit.totalUnits, 4);
    EXPECT_EQ(c->analysis()->leakage.voidCount, 1);
    EXPECT_EQ(c->analysis()->staff.size(), 2u);
    EXPECT_EQ(c->analysis()->previous.total, 20000);

    const QVariantMap f = c->figures();
    // The change is measured against the previous total: (34000 - 20000) / 20000 gives 70%.
    EXPECT_EQ(mapAt(f, "revenue").value("comparisonText").toString(),
              QStringLiteral("70% lebih tinggi dari periode sebelumnya"));
    EXPECT_EQ(mapAt(f, "revenue").value("comparisonIcon").toString(), QStringLiteral("caret-up"));
    // Four units were sold and three have a known cost, which leaves the one unit named in the
    // hint.
    EXPECT_EQ(mapAt(f, "profit").value("hint").toString(), QStringLiteral("1 barang tanpa modal tidak dihitung"));
    EXPECT_EQ(mapAt(f, "profit").value("margin").toString(), QStringLiteral("38%"));
    EXPECT_EQ(c->eyebrow(), QStringLiteral("15 Mar 2024"));
    EXPECT_EQ(c->periodLabel(), QStringLiteral("Hari ini"));

    const QVariantMap stock = c->stock();
    EXPECT_EQ(stock.value("deliveries").toList().size(), 1);
    EXPECT_EQ(stock.value("opnames").toList().size(), 1);
}

// Sales stored before the amount bound (or pulled from a faulty peer) whose
// totals, units and a product's revenue add up past 64 bits: those figures
// alone read "Tidak terbaca", the rest of the report stands.
TEST_F(SummaryControllerTest, TotalsPast64BitsShowAloneAsUnreadable)
{
    insertSalesPast64Bits();
    sell(local(2024, 3, 15, 9, 30), {CartLine(QStringLiteral("custom:2"), QStringLiteral("Kopi"), 3000, 2)},
         QStringLiteral("non_cash"), 0, QStringLiteral("Budi"));
    auto c = makeController();
    ASSERT_TRUE(c->ready());
    EXPECT_FALSE(c->failed());
    EXPECT_EQ(c->rangeSales()->count, 3);
    // An overflowing total has no value, while the load itself counts as successful and the sale
    // count stays exact.
    EXPECT_EQ(c->rangeSales()->total, std::nullopt);
    const QVariantMap f = c->figures();
    EXPECT_FALSE(f.value("errorShown").toBool());
    EXPECT_TRUE(f.value("topShown").toBool());
    EXPECT_EQ(mapAt(f, "revenue").value("total").toString(), QStringLiteral("Tidak terbaca"));
    EXPECT_EQ(mapAt(f, "revenue").value("count").toString(), QStringLiteral("3"));
    // Sums that stay in range are still shown beside the unreadable ones.
    EXPECT_EQ(mapAt(f, "revenue").value("tax").toString(), money(0));
    EXPECT_EQ(mapAt(f, "payment").value("cashValue").toString(), QStringLiteral("Tidak terbaca"));
    EXPECT_EQ(mapAt(f, "payment").value("cashLabel").toString(), QStringLiteral("Tunai · 2"));
    // The non-cash amount is unreadable as well, although two of the three sales are cash and the
    // one sold here is worth 6000.
    EXPECT_EQ(mapAt(f, "payment").value("nonCashValue").toString(), QStringLiteral("Tidak terbaca"));
    EXPECT_FALSE(mapAt(f, "payment").value("barShown").toBool());

    // The details: the old lines' product alone is unreadable.
    const QVariantMap top = mapAt(f, "top");
    EXPECT_EQ(top.value("subtitle").toString(), QStringLiteral("Tidak terbaca"));
    const QVariantList rows = top.value("rows").toList();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap().value("name").toString(), QStringLiteral("Lama"));
    EXPECT_EQ(rows[0].toMap().value("quantity").toString(), QStringLiteral("Tidak terbaca"));
    EXPECT_EQ(rows[0].toMap().value("revenue").toString(), QStringLiteral("Tidak terbaca"));
    EXPECT_EQ(rows[1].toMap().value("name").toString(), QStringLiteral("Kopi"));
    // Two units at 3000 make 6000, so a product with sound sums keeps its figures next to the
    // unreadable one.
    EXPECT_EQ(rows[1].toMap().value("quantity").toString(), QStringLiteral("2×"));
    EXPECT_EQ(rows[1].toMap().value("revenue").toString(), money(6000));
    const QVariantList staff = mapAt(f, "staff").value("rows").toList();
    ASSERT_EQ(staff.size(), 2);
    EXPECT_EQ(staff[0].toMap().value("name").toString(), QStringLiteral("Ani"));
    EXPECT_EQ(staff[0].toMap().value("total").toString(), QStringLiteral("Tidak terbaca"));
    EXPECT_EQ(staff[1].toMap().value("total").toString(), money(6000));
    EXPECT_EQ(mapAt(f, "leakage").value("voidValue").toString(), money(0));
}

TEST_F(SummaryControllerTest, SaleOnAnotherTabReloadsOnceOnReturn)
{
    fillTwoPeriods();
    auto c = makeController();
    // Index 3 is the summary's own tab here; any other index puts the report in the background.
    _container.set(activeShellTabProvider, 0);
    const int seq = c->loadSeq();

    sell(local(2024, 3, 15, 9, 50), {CartLine(QStringLiteral("roti"), QStringLiteral("Roti"), 5000, 1)});
    // The sale is noticed asynchronously, hence the wait. In the background it marks the report
    // stale but must not raise the load sequence.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->stale(); }, 30000));
    EXPECT_EQ(c->loadSeq(), seq);

    _container.set(activeShellTabProvider, 3);
    ASSERT_TRUE(settled(*c));
    EXPECT_EQ(c->loadSeq(), seq + 1);
    EXPECT_EQ(c->rangeSales()->count, 3);
    // Leaving and returning without a new sale must not load again, because the first return
    // already cleared the stale state.
    _container.set(activeShellTabProvider, 1);
    _container.set(activeShellTabProvider, 3);
    pump();
    EXPECT_EQ(c->loadSeq(), seq + 1);
}

TEST_F(SummaryControllerTest, SaleOnTheTabReloadsAtOnce)
{
    fillTwoPeriods();
    auto c = makeController();
    const int seq = c->loadSeq();
    sell(local(2024, 3, 15, 9, 55), {CartLine(QStringLiteral("roti"), QStringLiteral("Roti"), 5000, 1)});
    // Waiting for the sequence to rise comes first, since the earlier load may already count as
    // settled and its figures would still lack the new sale.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->loadSeq() > seq; }, 30000));
    ASSERT_TRUE(settled(*c));
    EXPECT_EQ(c->rangeSales()->count, 3);
}

TEST_F(SummaryControllerTest, OneSecondAfterMidnightTodayMovesToTheNewDay)
{
    setNow(local(2024, 3, 15, 23, 59, 59));
    fillTwoPeriods();
    auto c = makeController();
    ASSERT_EQ(c->shown().start, local(2024, 3, 15));

    // The clock moves before the timers, so a timer that fires now reads 00:00:01 on 16 March. In
    // the other order it would still see the old day.
    _clock->advance(std::chrono::milliseconds(2000));
    _timers.advance(2000);
    ASSERT_TRUE(settled(*c));
    EXPECT_EQ(c->shown().start, local(2024, 3, 16));
    EXPECT_EQ(c->eyebrow(), QStringLiteral("16 Mar 2024"));
    EXPECT_EQ(c->rangeSales()->count, 0);

    // With a month shown, the next midnight reloads nothing.
    c->pickMonth(2024, 3);
    // A chosen month has a fixed window. The clock stands at 00:00:01, so a further 24 hours
    // crosses the next midnight without a reason to reload.
    ASSERT_TRUE(settled(*c));
    const int seq = c->loadSeq();
    _clock->advance(std::chrono::hours(24));
    _timers.advance(24 * 3600 * 1000);
    pump();
    EXPECT_EQ(c->loadSeq(), seq);
}

TEST_F(SummaryControllerTest, ResumeAfterTheClockOrZoneMovedLoadsTheRightWindow)
{
    fillTwoPeriods();
    auto c = makeController();
    const int seq = c->loadSeq();
    // Resuming with an unchanged window must not start a load.
    c->resumed();
    EXPECT_EQ(c->loadSeq(), seq);

    setNow(local(2024, 3, 17, 8, 0));
    c->resumed();
    ASSERT_TRUE(settled(*c));
    EXPECT_EQ(c->shown().start, local(2024, 3, 17));

    // 17 March 00:30 in Jakarta is 16 March 18:30 in Berlin: a zone change
    // while open moves "Hari ini" back a day.
    setNow(local(2024, 3, 17, 0, 30));
    c->resumed();
    ASSERT_TRUE(settled(*c));
    {
        test_support::TimeZoneScope berlin("Europe/Berlin");
        c->resumed();
        ASSERT_TRUE(settled(*c));
        // The expected midnight is built while the Berlin zone is in force, because Qt::LocalTime
        // is resolved with the zone of the moment.
        EXPECT_EQ(c->shown().start, QDateTime(QDate(2024, 3, 16), QTime(0, 0), Qt::LocalTime));
    }
}

TEST_F(SummaryControllerTest, TwoQuickPeriodChangesShowOnlyTheSecond)
{
    fillTwoPeriods();
    auto c = makeController();
    const int before = c->queriesSent();
    {
        // The hold keeps results from arriving while both ranges are selected, so the second
        // choice overtakes the first before that one can finish.
        WorkerHold hold(_db);
        c->selectRange(int(SalesRange::last7));
        c->selectRange(int(SalesRange::last30));
        // The labels follow the figures, not the chips.
        EXPECT_EQ(c->periodLabel(), QStringLiteral("Hari ini"));
    }
    ASSERT_TRUE(settled(*c));
    EXPECT_EQ(c->shown().range, SalesRange::last30);
    EXPECT_EQ(c->periodLabel(), QStringLiteral("30 hari"));
    EXPECT_EQ(c->rangeSales()->bucketCounts.size(), 30u);
    // The superseded load sent its first query only.
    EXPECT_EQ(c->queriesSent() - before, 1 + 2);
}

TEST_F(SummaryControllerTest, BurstOfSalesDuringALoadRunsOneMoreLoadWithTheLatestFigures)
{
    fillTwoPeriods();
    auto c = makeController();
    const int seq = c->loadSeq();
    {
        WorkerHold hold(_db);
        c->reload();
        for (int i = 0; i < 20; ++i) {
            // The sales are stamped 09:50 so that they fall inside the shown day; the clock
            // returns to 10:00 after the burst.
            _clock->set(local(2024, 3, 15, 9, 50).toUTC());
            _dao.checkout(0, {CartLine(QStringLiteral("roti"), QStringLiteral("Roti"), 5000, 1)},
                          QStringLiteral("cash"), 5000, std::nullopt, QStringLiteral("Ani"));
        }
    }
    _clock->set(local(2024, 3, 15, 10, 0).toUTC());
    // The two sales stored at the start and the 20 new ones make 22. Waiting for that count covers
    // the follow-up load as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->rangeSales()->count == 22; }, 30000));
    ASSERT_TRUE(settled(*c));
    pump();
    // One load is the explicit reload and at most one more may follow, however many sales arrived
    // in between.
    EXPECT_LE(c->loadSeq() - seq, 2);
    EXPECT_EQ(c->rangeSales()->count, 22);
}

TEST_F(SummaryControllerTest, ChipsAndMonthsChangeThePeriodOnlyWhenItDiffers)
{
    fillTwoPeriods();
    auto c = makeController();
    const int seq = c->loadSeq();
    c->selectRange(int(SalesRange::today));
    EXPECT_EQ(c->loadSeq(), seq);

    c->pickMonth(2024, 2);
    ASSERT_TRUE(settled(*c));
    EXPECT_EQ(c->loadSeq(), seq + 1);
    EXPECT_TRUE(c->monthChosen());
    EXPECT_EQ(c->monthChipText(), QStringLiteral("Feb 2024"));
    for (const QVariant& chip : c->ranges())
        EXPECT_FALSE(chip.toMap().value("selected").toBool());
    // February 2024 has 29 days because it is a leap year, and a month is charted per day.
    EXPECT_EQ(c->rangeSales()->bucketCounts.size(), 29u);
    EXPECT_EQ(c->eyebrow(), QStringLiteral("Feb 2024"));
    EXPECT_EQ(c->comparison()->label, QStringLiteral("Jan 2024"));

    // Neither call may load: February is already shown, and April lies after the current month,
    // March 2024.
    c->pickMonth(2024, 2);
    c->pickMonth(2024, 4); // after the current month
    EXPECT_EQ(c->loadSeq(), seq + 1);

    // Today was also the range before the month was picked. Selecting it still has to reload,
    // because it clears the month and so changes the period.
    c->selectRange(int(SalesRange::today));
    ASSERT_TRUE(settled(*c));
    EXPECT_FALSE(c->monthChosen());
    EXPECT_EQ(c->monthChipText(), QStringLiteral("Pilih bulan"));
    EXPECT_EQ(c->rangeSales()->count, 2);
}

TEST_F(SummaryControllerTest, Last30OnTheLastDayOfA30DayMonthIsComparedWithTheWholeMonthBefore)
{
    setNow(local(2024, 4, 30, 12, 0));
    auto c = makeController();
    c->selectRange(int(SalesRange::last30));
    ASSERT_TRUE(settled(*c));
    // Thirty days ending with 30 April start on 1 April, so the window equals the calendar month.
    // The comparison then covers the 31 days of March instead of the 30 days before.
    EXPECT_EQ(c->shown().start, local(2024, 4, 1));
    EXPECT_EQ(c->shown().end, local(2024, 5, 1));
    EXPECT_EQ(c->analysis()->previous.bucketCounts.size(), 31u);
    EXPECT_EQ(c->eyebrow(), QStringLiteral("01 Apr 2024 – 30 Apr 2024"));
}

TEST_F(SummaryControllerTest, AFailingSalesQueryShowsTheErrorUntilCobaLagiWorks)
{
    fillTwoPeriods();
    // Renaming the table makes the sales query fail for real. As this is the first load, there are
    // no earlier figures to fall back on and the controller is not ready.
    execute(QStringLiteral("ALTER TABLE sales RENAME TO sales_away"));
    auto c = makeController();
    EXPECT_TRUE(c->failed());
    EXPECT_FALSE(c->ready());
    EXPECT_FALSE(c->loading());
    EXPECT_FALSE(c->stale());

    execute(QStringLiteral("ALTER TABLE sales_away RENAME TO sales"));
    c->reload();
    ASSERT_TRUE(settled(*c));
    EXPECT_FALSE(c->failed());
    EXPECT_EQ(c->rangeSales()->total, 34000);
}

TEST_F(SummaryControllerTest, AFailingDetailQueryShowsTheErrorPanelAndDropsTheEarlierComparison)
{
    fillTwoPeriods();
    auto c = makeController();
    // Comparison is switched on first, so that the failing load has an earlier comparison to drop.
    c->setCompare(true);
    ASSERT_TRUE(c->analysis().has_value());

    // Without this table the detail query fails while the sales query still works, so yesterday's
    // total of 20000 appears beside the error panel.
    execute(QStringLiteral("ALTER TABLE sale_items RENAME TO sale_items_away"));
    c->selectRange(int(SalesRange::yesterday));
    ASSERT_TRUE(settled(*c));
    EXPECT_TRUE(c->statsFailed());
    EXPECT_EQ(c->shown().range, SalesRange::yesterday);
    EXPECT_EQ(c->rangeSales()->total, 20000);
    EXPECT_FALSE(c->analysis().has_value());
    EXPECT_FALSE(c->comparison().has_value());
    const QVariantMap f = c->figures();
    EXPECT_TRUE(f.value("errorShown").toBool());
    EXPECT_FALSE(f.value("profitShown").toBool());
    EXPECT_FALSE(f.value("topShown").toBool());
    EXPECT_FALSE(f.value("analysisShown").toBool());
    EXPECT_FALSE(mapAt(f, "revenue").value("comparisonShown").toBool());
    EXPECT_FALSE(mapAt(f, "chart").value("compareSelected").toBool());
    EXPECT_FALSE(mapAt(f, "chart").value("showComparison").toBool());

    execute(QStringLiteral("ALTER TABLE sale_items_away RENAME TO sale_items"));
    c->reload();
    ASSERT_TRUE(settled(*c));
    EXPECT_FALSE(c->statsFailed());
    EXPECT_TRUE(c->figures().value("topShown").toBool());
    // The comparison returns without being switched on again, so the user's choice outlives the
    // failed load.
    EXPECT_TRUE(mapAt(c->figures(), "chart").value("showComparison").toBool());
}

TEST_F(SummaryControllerTest, TheProgressLineShowsOnlyForLoadsLongerThan180Ms)
{
    fillTwoPeriods();
    auto c = makeController();
    QSignalSpy status(c.get(), &SummaryController::statusChanged);
    c->reload();
    ASSERT_TRUE(settled(*c));
    // The load settled before the timers moved, so passing the delay afterwards must not bring up
    // the progress line.
    _timers.advance(500);
    EXPECT_FALSE(c->loading());

    {
        WorkerHold hold(_db);
        c->reload();
        // The hold keeps the load open across the limit: at 179 ms nothing shows, and one more
        // millisecond reaches 180.
        _timers.advance(179);
        EXPECT_FALSE(c->loading());
        _timers.advance(1);
        EXPECT_TRUE(c->loading());
    }
    ASSERT_TRUE(settled(*c));
    EXPECT_FALSE(c->loading());
}

TEST_F(SummaryControllerTest, AnEmptyStoreShowsZerosAndEmptyTexts)
{
    auto c = makeController();
    ASSERT_TRUE(c->ready());
    const QVariantMap f = c->figures();
    EXPECT_EQ(mapAt(f, "revenue").value("count").toString(), QStringLiteral("0"));
    EXPECT_TRUE(mapAt(f, "chart").value("empty").toBool());
    EXPECT_FALSE(mapAt(f, "payment").value("barShown").toBool());
    EXPECT_TRUE(mapAt(f, "top").value("empty").toBool());
    // Without sales the hint says so, in place of a count of units lacking a cost.
    EXPECT_EQ(mapAt(f, "profit").value("hint").toString(), QStringLiteral("Belum ada penjualan pada periode ini."));
    EXPECT_FALSE(mapAt(f, "revenue").value("comparisonShown").toBool());
    EXPECT_TRUE(mapAt(f, "staff").value("empty").toBool());
}

TEST_F(SummaryControllerTest, ProfitRightAndBusinessModeDecideThePanels)
{
    fillTwoPeriods();
    auto c = makeController();
    EXPECT_TRUE(c->figures().value("profitShown").toBool());
    EXPECT_FALSE(c->figures().value("ordersShown").toBool());
    EXPECT_FALSE(mapAt(c->figures(), "top").value("rows").toList().first().toMap().value("subtitle").toString().isEmpty());

    _container.set(canViewProfitProvider, false);
    _container.set(businessModeProvider, BusinessMode::fnb);
    // The figures are read right after both providers change, with no wait for a load, so the
    // panels follow the current rights and mode.
    const QVariantMap f = c->figures();
    EXPECT_FALSE(f.value("profitShown").toBool());
    EXPECT_TRUE(f.value("ordersShown").toBool());
    for (const QVariant& row : mapAt(f, "top").value("rows").toList())
        EXPECT_TRUE(row.toMap().value("subtitle").toString().isEmpty());
    // The total of 34000 over two sales gives an average of 17000.
    EXPECT_EQ(mapAt(f, "orders").value("average").toString(), money(17000));
}

TEST_F(SummaryControllerTest, MonthSheetOpensOnTheChosenMonth)
{
    auto c = makeController();
    std::unique_ptr<QObject> owner(new QObject);
    auto* sheet = qobject_cast<SummaryMonthSheetController*>(c->createMonthSheet(owner.get()));
    ASSERT_NE(sheet, nullptr);
    // With no month chosen the sheet opens on the year of the clock.
    EXPECT_EQ(sheet->year(), 2024);
    c->pickMonth(2023, 11);
    ASSERT_TRUE(settled(*c));
    // A sheet takes its initial month when it is created, so the new choice needs a second sheet.
    sheet = qobject_cast<SummaryMonthSheetController*>(c->createMonthSheet(owner.get()));
    EXPECT_EQ(sheet->year(), 2023);
    // The cells start with January at index 0, so index 10 is November.
    EXPECT_TRUE(sheet->cells().at(10).toMap().value("selected").toBool());
}

} // namespace varnoq::testing
