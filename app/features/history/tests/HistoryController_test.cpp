/*
 * Drives the history list through sales written to a fixture store and checks what the controller
 * then offers: rows, day headings, paging, filters and selection. The clock stands at 09:00 on 15
 * March 2024, which decides what counts as today and yesterday. After a change to the store or a
 * filter, settleLists() has to run before the rows are checked. Rows come newest first, with a day
 * heading ahead of the sales of that day.
 */
#include "HistoryStore.h"

#include "core/ManualClock.h"
#include "core/MoneyFormat.h"
#include "data/db/PosDao.h"
#include "data/db/engine/Connection.h"
#include "features/history/HistoryController.h"

#include <gtest/gtest.h>

namespace varnoq::testing {

namespace {

// Reads date and time as local wall time and returns the UTC instant: 09:00 on 15 March becomes
// 02:00 UTC, while 00:01 becomes 17:01 UTC on 14 March.
QDateTime jakarta(QDate date, QTime time)
{
    return QDateTime(date, time).toUTC(); // the fixture's zone is Asia/Jakarta
}

class HistoryControllerTest : public HistoryStore
{
protected:
    HistoryControllerTest()
        : now(std::make_shared<ManualClock>(jakarta(QDate(2024, 3, 15), QTime(9, 0))))
    {
    }

    // Sales added before this call are in the rows when it returns, because the lists are settled
    // first.
    std::unique_ptr<HistoryController> makeController()
    {
        auto c = std::make_unique<HistoryController>(*_container, _strings, now);
        settleLists();
        return c;
    }

    // Day headings share the list with sales, so the size of rows() would count too many; each
    // comparison adds 0 or 1.
    static int saleRows(const HistoryController& c)
    {
        int n = 0;
        for (const auto& row : c.rows())
            n += row.toMap().value("kind") == "sale";
        return n;
    }

    static QVariantList dayRows(const HistoryController& c)
    {
        QVariantList days;
        for (const auto& row : c.rows())
            if (row.toMap().value("kind") == "day")
                days << row;
        return days;
    }

    std::shared_ptr<ManualClock> now;
};

} // namespace

TEST_F(HistoryControllerTest, LoadsAHundredAtATimeAndOffersMoreOnlyWhenThereIsMore)
{
    // One sale a minute from 08:00 to 09:39 fills the limit of 100 exactly, which must not yet
    // count as having more.
    for (int i = 0; i < 100; ++i)
        sellAt(jakarta(QDate(2024, 3, 14), QTime(8, 0)).addSecs(i * 60), 1000 + i);
    auto c = makeController();
    EXPECT_EQ(c->state(), "list");
    EXPECT_EQ(saleRows(*c), 100);
    EXPECT_FALSE(c->hasMore());
    EXPECT_EQ(c->countText(), "100 transaksi");

    // Older than the other hundred, so this is the sale that falls beyond the limit: the rows stay
    // at 100 and only hasMore changes.
    sellAt(jakarta(QDate(2024, 3, 14), QTime(7, 0)), 999);
    settleLists();
    EXPECT_EQ(saleRows(*c), 100);
    EXPECT_TRUE(c->hasMore());

    // Far from the end nothing loads; within 320 px the limit grows by 100.
    c->maybeLoadMore(321);
    EXPECT_EQ(c->limit(), 100);
    c->maybeLoadMore(320);
    EXPECT_EQ(c->limit(), 200);
    settleLists();
    EXPECT_EQ(saleRows(*c), 101);
    EXPECT_FALSE(c->hasMore());
    // Fewer rows than the limit: pressing again changes nothing.
    c->loadMore();
    EXPECT_EQ(c->limit(), 200);
    // Any applied filter brings the limit back to 100.
    c->setQuery(c->query());
    EXPECT_EQ(c->limit(), 100);
}

TEST_F(HistoryControllerTest, GroupsByLocalDayWithWholeDaySummaries)
{
    // Just after local midnight today, late yesterday, and an older day of voids only.
    sellAt(jakarta(QDate(2024, 3, 15), QTime(0, 1)), 12000);
    // At 23:59 local time this is 16:59 UTC on 14 March, and the sale at 00:01 above is 17:01 UTC
    // on the same date. Grouping by UTC day would put both under one heading.
    const QString late = sellAt(jakarta(QDate(2024, 3, 14), QTime(23, 59)), 8000);
    sellAt(jakarta(QDate(2024, 3, 14), QTime(10, 0)), 7000);
    voidSale(late);
    const QString old = sellAt(jakarta(QDate(2024, 3, 10), QTime(13, 0)), 5000);
    voidSale(old);
    auto c = makeController();

    const QVariantList days = dayRows(*c);
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days[0].toMap()["label"], "Hari ini");
    EXPECT_EQ(days[0].toMap()["summary"], QStringLiteral("1 transaksi · ") + money(12000));
    EXPECT_EQ(days[1].toMap()["label"], "Kemarin");
    // The voided 8000 is left out of both the count and the total, and appears only in the number
    // of voids.
    EXPECT_EQ(days[1].toMap()["summary"], QStringLiteral("1 transaksi · ") + money(7000) + " · 1 dibatalkan");
    EXPECT_EQ(days[2].toMap()["label"], "10 Mar 2024");
    // A day with nothing but voids shows neither a count of sales nor an amount.
    EXPECT_EQ(days[2].toMap()["summary"], "1 dibatalkan");

    // The oldest day comes last and holds a single sale, so the last row is the voided one from
    // 13:00.
    const QVariantMap voided = c->rows().last().toMap();
    EXPECT_TRUE(voided["voided"].toBool());
    EXPECT_FALSE(voided["pending"].toBool());
    EXPECT_EQ(voided["time"], "13:00");
    EXPECT_EQ(voided["meta"], "Ani · Tunai · 1 item");
}

// Sales stored before the amount bound (or pulled from a faulty peer): a
// sale whose lines add up past 64 bits and a day whose totals do. The list
// stands; those figures alone read "Tidak terbaca".
TEST_F(HistoryControllerTest, SumsPast64BitsShowAloneAsUnreadable)
{
    // Both sales fall on today, so the day total is unreadable as well as each sale's own item
    // count.
    for (int i = 0; i < 2; ++i) {
        const QString id = QStringLiteral("old%1").arg(i);
        insertSalePast64Bits(id, jakarta(QDate(2024, 3, 15), QTime(8, 10 + i)));
    }
    // A normal sale on another day shows that the unreadable figures do not spread beyond their
    // own day.
    sellAt(jakarta(QDate(2024, 3, 14), QTime(10, 0)), 7000);
    auto c = makeController();
    ASSERT_EQ(saleRows(*c), 3);
    const QVariantList days = dayRows(*c);
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].toMap()["summary"], QStringLiteral("2 transaksi · Tidak terbaca"));
    EXPECT_EQ(days[1].toMap()["summary"], QStringLiteral("1 transaksi · ") + money(7000));
    // Row 0 is the heading of today, so row 1 is its newest sale.
    const QVariantMap first = c->rows().at(1).toMap();
    EXPECT_EQ(first["meta"], "Ani · Tunai · Tidak terbaca");
    EXPECT_EQ(c->rows().last().toMap()["meta"], "Ani · Tunai · 1 item");
}

TEST_F(HistoryControllerTest, EmptyAndNoMatchStates)
{
    auto c = makeController();
    EXPECT_EQ(c->state(), "empty");
    c->toggleVoided(true);
    settleLists();
    EXPECT_EQ(c->state(), "empty"); // hiding voided sales alone is no filter

    sellAt(jakarta(QDate(2024, 3, 15), QTime(8, 0)), 12000);
    settleLists();
    EXPECT_EQ(c->state(), "list");
    // Now the store has a sale that the query misses, which gives noMatch instead of empty.
    c->setQuery("teh");
    settleLists();
    EXPECT_EQ(c->state(), "noMatch");
    EXPECT_EQ(c->countText(), "0 transaksi");

    // Starts with a text that is not empty, so the check below also proves that the signal was
    // emitted.
    QString shown = "unchanged";
    QObject::connect(c.get(), &HistoryController::queryReset, [&](const QString& text) { shown = text; });
    c->resetFilters();
    settleLists();
    EXPECT_EQ(shown, "");
    EXPECT_EQ(c->query(), "");
    EXPECT_FALSE(c->hideVoided());
    EXPECT_EQ(c->state(), "list");
}

TEST_F(HistoryControllerTest, SearchMatchesTextMethodsAmountsAndTimesAndTheDayButtonFollows)
{
    sellAt(jakarta(QDate(2024, 3, 15), QTime(8, 30)), 25000, 1, "cash", "Budi", "Teh tarik");
    sellAt(jakarta(QDate(2024, 3, 14), QTime(8, 30)), 45000, 1, "non_cash", "Ani", "Kopi susu");
    auto c = makeController();
    // Each call replaces the previous query, so the counts do not build on each other.
    const auto countFor = [&](const QString& q) {
        c->setQuery(q);
        settleLists();
        return saleRows(*c);
    };
    EXPECT_EQ(countFor("budi"), 1);
    EXPECT_EQ(countFor("TEH"), 1);
    // Matches the shown payment label Tunai, not the stored value cash.
    EXPECT_EQ(countFor("tun"), 1);
    EXPECT_EQ(countFor("non"), 1);
    // Letter case is ignored in names and items, as TEH shows, but it counts in the Rp before an
    // amount.
    EXPECT_EQ(countFor("Rp 45.000"), 1);
    EXPECT_EQ(countFor("rp 45.000"), 0);
    // Both sales were made at 08:30. With the colon the query is a time of today and moves the day
    // button without pickDay; the bare digits below search all days.
    EXPECT_EQ(countFor("8:30"), 1); // today only
    EXPECT_EQ(c->dayLabel(), "Hari ini");
    EXPECT_TRUE(c->dayMarked());
    EXPECT_EQ(countFor("0830"), 2); // every day
    EXPECT_EQ(c->dayLabel(), "Semua hari");
    EXPECT_FALSE(c->dayMarked());
    // Wildcards, quotes and a backslash must be taken literally: a percent sign acting as a
    // wildcard would match both sales. Rp without digits finds nothing either.
    for (const QString& odd : {QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("\\"), QStringLiteral("'\""),
                               QString(10000, QLatin1Char('x')), QStringLiteral("Rp")})
        EXPECT_EQ(countFor(odd), 0) << odd.left(10).toStdString();

    // Cleared first, so that the picked day is the only filter.
    c->setQuery("");
    c->pickDay(QDate(2024, 3, 14));
    settleLists();
    EXPECT_EQ(saleRows(*c), 1);
    EXPECT_EQ(c->dayLabel(), "Kemarin");
    EXPECT_EQ(c->calendarInitial(), QDate(2024, 3, 14));
    EXPECT_EQ(c->calendarFirst(), QDate(2014, 1, 1));
    EXPECT_EQ(c->calendarLast(), QDate(2024, 3, 15));
    // A null date takes the day filter away.
    c->pickDay(QDate());
    EXPECT_EQ(c->dayLabel(), "Semua hari");

    // The filter outlives the screen.
    c->setQuery("budi");
    // The first controller is gone before the second is made, so the query must have been kept
    // outside it.
    c.reset();
    auto again = makeController();
    EXPECT_EQ(again->query(), "budi");
    EXPECT_EQ(saleRows(*again), 1);
}

TEST_F(HistoryControllerTest, SearchFindsLettersOutsideAsciiWhateverTheirCase)
{
    sellAt(jakarta(QDate(2024, 3, 15), QTime(8, 0)), 25000, 1, "cash", "Ani", "CAFÉ LATTE");
    sellAt(jakarta(QDate(2024, 3, 15), QTime(8, 10)), 26000, 1, "cash", "Ani", "café latte");
    sellAt(jakarta(QDate(2024, 3, 15), QTime(8, 20)), 27000, 1, "cash", "ÜBER", "Teh");
    sellAt(jakarta(QDate(2024, 3, 15), QTime(8, 30)), 28000, 1, "cash", "Ani", "über kopi");
    auto c = makeController();
    // Each word is stored twice, once in capitals and once in small letters, with ÜBER in a name
    // and über in an item. Every spelling must therefore find 2 sales; matching É or Ü by exact
    // case would find fewer.
    for (const char* text : {"CAFÉ LATTE", "café latte", "CAFÉ", "café", "ÜBER", "über", "Über"}) {
        c->setQuery(QString::fromUtf8(text));
        settleLists();
        EXPECT_EQ(saleRows(*c), 2) << text;
    }
}

TEST_F(HistoryControllerTest, SelectionFollowsTheSaleAndClearsOnlyOnARealFilterChange)
{
    const QString id = sellAt(jakarta(QDate(2024, 3, 15), QTime(8, 0)), 12000);
    auto c = makeController();
    // The index counts sales, not rows: row 0 is the day heading, yet 0 opens the first sale.
    c->open(0, false);
    EXPECT_EQ(c->selectedId(), ""); // the phone sheet keeps no selection
    c->open(0, true);
    EXPECT_EQ(c->selectedId(), id);

    c->setQuery(""); // the same filter again
    EXPECT_EQ(c->selectedId(), id);

    // A filter change closes the pane.
    c->toggleVoided(true);
    EXPECT_EQ(c->selectedId(), "");
    settleLists();

    // Voided on another till while voided sales are hidden: the list drops it, the pane keeps it.
    const QString other = sellAt(jakarta(QDate(2024, 3, 15), QTime(7, 0)), 9000);
    settleLists();
    // The sale from 07:00 is older and sorts second, so index 0 is still the first one.
    c->open(0, true);
    EXPECT_EQ(c->selectedId(), id);
    voidSale(id);
    settleLists();
    EXPECT_EQ(saleRows(*c), 1);
    EXPECT_EQ(c->selectedId(), id);

    // Fresh data of the same sale reaches the selection.
    c->toggleVoided(false);
    // With voided sales shown again the list holds both, the voided one at index 0 and the other
    // at index 1.
    settleLists();
    c->open(1, true);
    EXPECT_EQ(c->selectedId(), other);
    voidSale(other);
    settleLists();
    // Stops the test here if nothing is selected, since the next line dereferences the selection.
    // The sale was not opened again after the void, so the new state must have reached the
    // selection by itself.
    ASSERT_TRUE(c->selected());
    EXPECT_TRUE(c->selected()->voided());

    c->clearSelection();
    EXPECT_EQ(c->selectedId(), "");
    // Clearing an empty selection changes nothing.
    c->clearSelection();
    EXPECT_EQ(c->selectedId(), "");
}

} // namespace varnoq::testing
