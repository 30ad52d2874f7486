/*
 * Checks how a typed history search and a chosen day become a SalesFilter, and how days are worded
 * in the list. The functions under test take the current time as an argument, so fixed times make
 * the results repeatable, while ZoneScope sets the local zone that decides where midnight falls.
 * Tables of queries first cover the separate readings of a query as payment method and amount.
 * Later tests check how the clock, amount and day readings come together in one filter.
 */
#include "HistoryStore.h"

#include "features/history/HistoryDayLabels.h"
#include "features/history/HistoryFilterInput.h"

#include <gtest/gtest.h>

namespace varnoq::testing {

namespace {

std::shared_ptr<const AppLocalizations> strings()
{
    return lookupAppLocalizations(QStringLiteral("id"));
}

} // namespace

TEST(HistoryFilterInputTest, MethodsFollowTheStartOfThePaymentLabels)
{
    const struct {
        const char* query;
        QStringList methods;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"t", {"cash"}},
        {"TUN", {"cash"}},
        {" tunai ", {"cash"}},
        {"tunai kopi", {}},
        {"n", {"non_cash"}},
        {"non-", {"non_cash"}},
        {"non-tunai", {"non_cash"}},
        {"non tunai", {}},
        {"kopi", {}},
    };
    // A label matches when it begins with the whole trimmed query, in either letter case. "TUN"
    // begins "Tunai", while "tunai kopi" is longer than the label and finds nothing. "n" gives
    // non_cash alone, because a letter inside "Tunai" does not count.
    for (const auto& c : cases)
        EXPECT_EQ(historyMethods(*strings(), QString::fromUtf8(c.query)), c.methods) << c.query;
}

TEST(HistoryFilterInputTest, AmountDigitsTakeOnlyAmountsWithTheExactSymbol)
{
    // Dots, commas and spaces between digits are dropped, so "Rp 25.000" and "Rp25,000" both give
    // 25000. The symbol may be left out, but its case matters and at least one digit must remain.
    // A colon or a letter such as "k" rejects the whole query.
    const struct {
        const char* query;
        std::optional<QString> digits;
    } cases[] = {
        {"Rp 25.000", QStringLiteral("25000")},
        {"Rp25,000", QStringLiteral("25000")},
        {"45.000", QStringLiteral("45000")},
        {" 12 500 ", QStringLiteral("12500")},
        {"rp 25.000", std::nullopt},
        {"Rp", std::nullopt},
        {"Rp ...", std::nullopt},
        {"12:30", std::nullopt},
        {"", std::nullopt},
        {"25k", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(historyAmountDigits(QString::fromUtf8(c.query)), c.digits) << c.query;
}

TEST(HistoryFilterInputTest, AClockSearchImpliesTodayOnlyWithAColon)
{
    ZoneScope zone("Asia/Jakarta");
    const QDateTime now(QDate(2024, 3, 15), QTime(16, 20));
    const auto filter = [&](const char* query) {
        return historySalesFilter(*strings(), HistoryFilterInput{QString::fromUtf8(query), false, std::nullopt}, now);
    };

    const SalesFilter clock = filter("14:30");
    // The upper bound lies one past the minute: 14:30 gives 870 to 871.
    EXPECT_EQ(clock.minuteFrom, 14 * 60 + 30);
    EXPECT_EQ(clock.minuteTo, 14 * 60 + 31);
    // The implied day goes into from and to, while day stays empty because nobody chose one.
    // Jakarta is seven hours ahead of UTC, so its 15 March starts at 17:00 UTC on the 14th.
    EXPECT_EQ(clock.day, std::nullopt);
    EXPECT_EQ(clock.from, QDateTime(QDate(2024, 3, 14), QTime(17, 0), Qt::UTC));
    EXPECT_EQ(clock.to, QDateTime(QDate(2024, 3, 15), QTime(17, 0), Qt::UTC));
    EXPECT_TRUE(clock.isFiltered());

    // Without a colon the digits may be a time or an amount, so both readings are set and no day
    // is implied.
    const SalesFilter plain = filter("1430");
    EXPECT_EQ(plain.minuteFrom, 14 * 60 + 30);
    EXPECT_EQ(plain.from, std::nullopt);
    EXPECT_EQ(plain.totalQuery, QStringLiteral("1430"));

    const SalesFilter hour = filter("14");
    EXPECT_EQ(hour.minuteFrom, 14 * 60);
    EXPECT_EQ(hour.minuteTo, 15 * 60);
    EXPECT_EQ(hour.from, std::nullopt);

    EXPECT_EQ(filter("9").minuteFrom, 9 * 60);
    for (const char* none : {"25:00", "24", "kopi"}) {
        EXPECT_EQ(filter(none).minuteFrom, std::nullopt) << none;
        EXPECT_EQ(filter(none).from, std::nullopt) << none;
    }
}

TEST(HistoryFilterInputTest, AChosenDayIsStoredAndBoundsTheFilterByLocalMidnights)
{
    ZoneScope zone("Asia/Jakarta");
    const QDateTime now(QDate(2024, 3, 15), QTime(16, 20));
    const QDateTime day(QDate(2024, 3, 10), QTime(0, 0));
    const SalesFilter f = historySalesFilter(*strings(), HistoryFilterInput{QString(), true, day}, now);
    EXPECT_EQ(f.visibility, SaleVisibility::live);
    EXPECT_EQ(f.day, day);
    EXPECT_EQ(f.from, QDateTime(QDate(2024, 3, 9), QTime(17, 0), Qt::UTC));
    EXPECT_EQ(f.to, QDateTime(QDate(2024, 3, 10), QTime(17, 0), Qt::UTC));
    EXPECT_TRUE(f.isFiltered());

    // Hiding voided sales alone is no filter.
    EXPECT_FALSE(historySalesFilter(*strings(), HistoryFilterInput{QString(), true, std::nullopt}, now).isFiltered());
}

TEST(HistoryFilterInputTest, ADayWindowSpansWholeDaysAcrossDaylightSaving)
{
    ZoneScope zone("Europe/Berlin");
    // 31 March 2024 has 23 hours in Berlin.
    const auto window = historyDayWindow(QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    ASSERT_TRUE(window);
    // Berlin begins the day at UTC+1 and ends it at UTC+2. Adding 24 hours to the start would end
    // the window at 01:00 on 1 April.
    EXPECT_EQ(window->first.toUTC(), QDateTime(QDate(2024, 3, 30), QTime(23, 0), Qt::UTC));
    EXPECT_EQ(window->second.toUTC(), QDateTime(QDate(2024, 3, 31), QTime(22, 0), Qt::UTC));
}

TEST(HistoryDayLabelsTest, TodayYesterdayAndOlderDaysAroundMidnight)
{
    ZoneScope zone("Asia/Jakarta");
    // Just after midnight, elapsed time and calendar day disagree: 23:59 on the 14th is six
    // minutes ago, yet it must read as yesterday.
    const QDateTime now(QDate(2024, 3, 15), QTime(0, 5));
    const auto s = strings();
    EXPECT_EQ(historyDayLabel(*s, QDateTime(QDate(2024, 3, 15), QTime(0, 1)), now), QStringLiteral("Hari ini"));
    EXPECT_EQ(historyDayLabel(*s, QDateTime(QDate(2024, 3, 14), QTime(23, 59)), now), QStringLiteral("Kemarin"));
    EXPECT_EQ(historyDayLabel(*s, QDateTime(QDate(2024, 3, 13), QTime(23, 59)), now), QStringLiteral("13 Mar 2024"));
    EXPECT_EQ(historyRelativeDay(*s, QDateTime(QDate(2024, 3, 1), QTime(12, 0)), QDateTime(QDate(2024, 3, 2), QTime(1, 0))),
              QStringLiteral("Kemarin"));
    EXPECT_TRUE(sameDay(QDateTime(QDate(2024, 3, 15), QTime(0, 0)), QDateTime(QDate(2024, 3, 15), QTime(23, 59))));
    EXPECT_FALSE(sameDay(QDateTime(QDate(2024, 3, 15), QTime(0, 0)), QDateTime(QDate(2024, 3, 14), QTime(23, 59))));
}

} // namespace varnoq::testing
