/*
 * Checks the calendar arithmetic behind sales periods: the window of a chosen range, the window
 * before it, whole months, day keys and hour labels, plus parsers for typed clock times and a
 * stock threshold. Windows are counted in local calendar days, not in blocks of 24 hours, which is
 * why many cases sit on daylight-saving changes. Tests that build times with local() create a
 * TimeZoneScope first, while others pass an explicit zone.
 */
#include "core/LocalDays.h"
#include "core/LowStockThreshold.h"
#include "core/MinuteWindow.h"
#include "core/SalesRangeLabels.h"
#include "TimeZoneScope.h"
#include "varnoq_l10n/AppLocalizationsId.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace varnoq;
using test_support::TimeZoneScope;

namespace {

// Qt::LocalTime is resolved against the zone in force, so the same arguments mean different
// instants under different zone scopes.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
}

QDateTime in(const QTimeZone& zone, int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), zone);
}

// Returns std::string because gtest can stream that into a failure message.
std::string show(const TimeWindow& w)
{
    return (w.start.toString(Qt::ISODate) + QStringLiteral(" .. ") + w.end.toString(Qt::ISODate)).toStdString();
}

TEST(SalesPeriodsTest, LabelsAndBuckets)
{
    const AppLocalizationsId strings;
    EXPECT_EQ(SalesRangeLabels::label(SalesRange::today, strings), u"Hari ini");
    EXPECT_EQ(SalesRangeLabels::label(SalesRange::yesterday, strings), u"Kemarin");
    EXPECT_EQ(SalesRangeLabels::label(SalesRange::last7, strings), u"7 hari");
    EXPECT_EQ(SalesRangeLabels::label(SalesRange::last30, strings), u"30 hari");
    // Ranges of a single day are split by the hour, longer ones by 24 hours.
    EXPECT_EQ(SalesRangeLabels::bucket(SalesRange::today), std::chrono::hours(1));
    EXPECT_EQ(SalesRangeLabels::bucket(SalesRange::yesterday), std::chrono::hours(1));
    EXPECT_EQ(SalesRangeLabels::bucket(SalesRange::last7), std::chrono::hours(24));
    EXPECT_EQ(SalesRangeLabels::bucket(SalesRange::last30), std::chrono::hours(24));
    EXPECT_EQ(toString(SalesRange::last7), u"SalesRange.last7");
}

TEST(SalesPeriodsTest, WindowsInJakarta)
{
    // The scope has to come before now and the table, since both are built with local().
    TimeZoneScope zone("Asia/Jakarta");
    const QDateTime now = local(2024, 3, 10, 15, 0);
    // Ranges include the current day and end at the midnight after it. The last 7 days on 10 March
    // start on 4 March, and the last 30 start on 10 February: 20 days in leap-year February plus
    // 10 in March.
    const struct {
        SalesRange range;
        TimeWindow expected;
    } cases[] = {
        {SalesRange::today, {local(2024, 3, 10), local(2024, 3, 11)}},
        {SalesRange::yesterday, {local(2024, 3, 9), local(2024, 3, 10)}},
        {SalesRange::last7, {local(2024, 3, 4), local(2024, 3, 11)}},
        {SalesRange::last30, {local(2024, 2, 10), local(2024, 3, 11)}},
    };
    for (const auto& c : cases) {
        const TimeWindow w = SalesRangeLabels::window(c.range, now);
        EXPECT_EQ(w, c.expected) << show(w);
    }
    // Midnight is 17:00 UTC the day before.
    EXPECT_EQ(SalesRangeLabels::window(SalesRange::today, now).start.toUTC(),
        QDateTime(QDate(2024, 3, 9), QTime(17, 0), Qt::UTC));
    // The recent history covers seven days including today, so it starts where the last7 window
    // does.
    EXPECT_EQ(historyRecentDaysStart(now), local(2024, 3, 4));
}

// Days around daylight-saving changes are 23 or 25 hours long; windows still
// run from midnight to midnight.
TEST(SalesPeriodsTest, WindowsAcrossDaylightSaving)
{
    {
        // The braces end this scope before the New York one begins, so the two zone settings never
        // overlap.
        TimeZoneScope zone("Europe/Berlin"); // clocks go forward on 31 March 2024
        const QDateTime now = local(2024, 3, 31, 12, 0);
        const TimeWindow today = SalesRangeLabels::window(SalesRange::today, now);
        EXPECT_EQ(today, (TimeWindow{local(2024, 3, 31), local(2024, 4, 1)})) << show(today);
        EXPECT_EQ(today.start.secsTo(today.end), 23 * 3600);
        // Going back 7 × 24 hours from midnight on 3 April would land at 23:00 on 26 March,
        // because the week holds a 23-hour day. Stepping by calendar days lands on 27 March.
        const TimeWindow week = SalesRangeLabels::window(SalesRange::last7, local(2024, 4, 2, 10, 0));
        EXPECT_EQ(week, (TimeWindow{local(2024, 3, 27), local(2024, 4, 3)})) << show(week);
        // Half an hour past midnight is the sensitive moment: 24 hours earlier it was 23:30 on 30
        // March, so plain subtraction would pick the wrong day as yesterday.
        EXPECT_EQ(SalesRangeLabels::window(SalesRange::yesterday, local(2024, 4, 1, 0, 30)),
            (TimeWindow{local(2024, 3, 31), local(2024, 4, 1)}));
        EXPECT_EQ(historyRecentDaysStart(local(2024, 4, 3, 9, 0)), local(2024, 3, 28));
    }
    {
        TimeZoneScope zone("America/New_York"); // clocks go back on 3 November 2024
        // On this 25-hour day, midnight plus 24 hours is only 23:00, which would put 23:59 outside
        // its own day.
        const TimeWindow today = SalesRangeLabels::window(SalesRange::today, local(2024, 11, 3, 23, 59));
        EXPECT_EQ(today, (TimeWindow{local(2024, 11, 3), local(2024, 11, 4)})) << show(today);
        EXPECT_EQ(today.start.secsTo(today.end), 25 * 3600);
        const TimeWindow month = SalesRangeLabels::window(SalesRange::last30, local(2024, 11, 10, 8, 0));
        EXPECT_EQ(month, (TimeWindow{local(2024, 10, 12), local(2024, 11, 11)})) << show(month);
    }
    // The same through an explicit zone, without touching TZ.
    const QTimeZone berlin("Europe/Berlin");
    // The window follows the zone carried by the argument, not the zone of the process.
    const TimeWindow today = SalesRangeLabels::window(SalesRange::today, in(berlin, 2024, 10, 27, 18, 0));
    EXPECT_EQ(today, (TimeWindow{in(berlin, 2024, 10, 27), in(berlin, 2024, 10, 28)})) << show(today);
    EXPECT_EQ(today.start.secsTo(today.end), 25 * 3600);
}

TEST(SalesPeriodsTest, MidnightSwallowedByDaylightSaving)
{
    // In Santiago clocks jumped from 00:00 to 01:00 on 8 September 2024.
    const QTimeZone santiago("America/Santiago");
    const TimeWindow today = SalesRangeLabels::window(SalesRange::today, in(santiago, 2024, 9, 8, 12, 0));
    // Midnight does not exist on this day, so the window starts at the first moment that does,
    // 01:00.
    EXPECT_EQ(today.start, in(santiago, 2024, 9, 8, 1, 0)) << show(today);
    EXPECT_EQ(today.end, in(santiago, 2024, 9, 9)) << show(today);
    // The window from 01:00 to the next midnight still counts as one day. The previous window
    // therefore starts at midnight on 7 September and ends at 01:00, where today begins, leaving
    // no gap.
    const TimeWindow previous = previousWindow(today.start, today.end);
    EXPECT_EQ(previous, (TimeWindow{in(santiago, 2024, 9, 7), today.start})) << show(previous);
}

TEST(SalesPeriodsTest, PreviousWindowInJakarta)
{
    TimeZoneScope zone("Asia/Jakarta");
    // A window of one whole month steps back to the whole month before it: March gives 1 February,
    // although 31 days back would be 30 January. Other windows step back by their number of whole
    // days, and the result starts at midnight even if the window does not. That is why two days
    // from 10:00 on 4 March give midnight on 2 March.
    const struct {
        TimeWindow window;
        TimeWindow previous;
    } cases[] = {
        {{local(2024, 3, 1), local(2024, 4, 1)}, {local(2024, 2, 1), local(2024, 3, 1)}},
        {{local(2024, 1, 1), local(2024, 2, 1)}, {local(2023, 12, 1), local(2024, 1, 1)}},
        {{local(2024, 3, 4), local(2024, 3, 11)}, {local(2024, 2, 26), local(2024, 3, 4)}},
        {{local(2024, 3, 1), local(2024, 3, 2)}, {local(2024, 2, 29), local(2024, 3, 1)}},
        // Part of a day counts as no whole day.
        {{local(2024, 3, 4, 10, 0), local(2024, 3, 5, 9, 0)}, {local(2024, 3, 4), local(2024, 3, 4, 10, 0)}},
        {{local(2024, 3, 4, 10, 0), local(2024, 3, 6, 10, 0)}, {local(2024, 3, 2), local(2024, 3, 4, 10, 0)}},
    };
    for (const auto& c : cases) {
        // The previous window ends exactly where the given one starts, even in the middle of a
        // day.
        const TimeWindow previous = previousWindow(c.window.start, c.window.end);
        EXPECT_EQ(previous, c.previous) << show(c.window) << " -> " << show(previous);
    }
    // December has to roll over into January of the next year.
    EXPECT_EQ(monthWindow(local(2024, 12, 15, 13, 0)), (TimeWindow{local(2024, 12, 1), local(2025, 1, 1)}));
    EXPECT_EQ(monthWindow(local(2024, 2, 29)), (TimeWindow{local(2024, 2, 1), local(2024, 3, 1)}));
}

TEST(SalesPeriodsTest, PreviousWindowAcrossDaylightSaving)
{
    TimeZoneScope zone("Europe/Berlin");
    // Whole days are judged by date and clock time, not by elapsed hours. The last row spans 23
    // hours and counts as one day, whereas 23 hours from 10:00 to 09:00 in Jakarta count as none.
    const struct {
        TimeWindow window;
        TimeWindow previous;
    } cases[] = {
        // A week holding the 23-hour day is still seven days.
        {{local(2024, 3, 25), local(2024, 4, 1)}, {local(2024, 3, 18), local(2024, 3, 25)}},
        {{local(2024, 4, 1), local(2024, 4, 8)}, {local(2024, 3, 25), local(2024, 4, 1)}},
        {{local(2024, 3, 31), local(2024, 4, 1)}, {local(2024, 3, 30), local(2024, 3, 31)}},
        {{local(2024, 10, 27), local(2024, 10, 28)}, {local(2024, 10, 26), local(2024, 10, 27)}},
        {{local(2024, 4, 1), local(2024, 5, 1)}, {local(2024, 3, 1), local(2024, 4, 1)}},
        {{local(2024, 11, 1), local(2024, 12, 1)}, {local(2024, 10, 1), local(2024, 11, 1)}},
        // Only 23 hours pass from 10:00 to 10:00 over the change, yet it is a whole day.
        {{local(2024, 3, 30, 10, 0), local(2024, 3, 31, 10, 0)}, {local(2024, 3, 29), local(2024, 3, 30, 10, 0)}},
    };
    for (const auto& c : cases) {
        const TimeWindow previous = previousWindow(c.window.start, c.window.end);
        EXPECT_EQ(previous, c.previous) << show(c.window) << " -> " << show(previous);
    }
}

TEST(SalesPeriodsTest, DayKeysAndHourLabels)
{
    EXPECT_EQ(localDayKey(QDateTime(QDate(2024, 2, 5), QTime(23, 59))), u"2024-02-05");
    // The year is padded to four digits, which keeps the keys in date order when they are sorted
    // as text.
    EXPECT_EQ(localDayKey(QDateTime(QDate(999, 12, 1), QTime(0, 0))), u"0999-12-01");
    // The label names the start of the hour, so the minutes are dropped and not rounded: 09:45
    // gives 09:00.
    EXPECT_EQ(hourLabel(QDateTime(QDate(2024, 2, 5), QTime(9, 45))), u"09:00");
    EXPECT_EQ(hourLabel(QDateTime(QDate(2024, 2, 5), QTime(23, 0))), u"23:00");
}

TEST(SalesPeriodsTest, ClockWindows)
{
    // Windows are in minutes since midnight. "09:30" is 9 × 60 + 30 = 570 and covers one minute,
    // while "9" covers the hour from 540 to 600. Without a colon a time needs four digits, so
    // "905" is refused, and minutes always need two. Spaces around the text are ignored, but a
    // line break followed by more text is not.
    const struct {
        const char* text;
        std::optional<MinuteWindow> window;
    } cases[] = {
        {"  09:30 ", MinuteWindow{570, 571}},
        {"9:30", MinuteWindow{570, 571}},
        {"0930", MinuteWindow{570, 571}},
        {"9", MinuteWindow{540, 600}},
        {"21", MinuteWindow{1260, 1320}},
        {"0", MinuteWindow{0, 60}},
        {"23:59", MinuteWindow{1439, 1440}},
        {"00:00", MinuteWindow{0, 1}},
        {"24", std::nullopt},
        {"12:60", std::nullopt},
        {"24:00", std::nullopt},
        {"2400", std::nullopt},
        {"9:5", std::nullopt},
        {"905", std::nullopt},
        {"9.05", std::nullopt},
        {"", std::nullopt},
        {"09:30\n1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clockWindowOf(QString::fromLatin1(c.text)), c.window) << c.text;
}

TEST(SalesPeriodsTest, LowStockThreshold)
{
    EXPECT_EQ(parseLowStockThreshold(std::nullopt), 5);
    // Text that is not a whole decimal number gives the default of 5, and numbers are clamped to 0
    // through 999. Numbers too long for an integer type still count as numbers and are clamped by
    // their sign, so they do not fall back to 5.
    const struct {
        const char* text;
        int threshold;
    } cases[] = {
        {"", 5}, {"abc", 5}, {"2.5", 5}, {" 7 ", 7}, {"-3", 0}, {"1000", 999}, {"999", 999}, {"0", 0},
        {"+12", 12}, {"007", 7}, {"-0", 0}, {"99999999999999999999", 999}, {"-99999999999999999999", 0},
        {"1 2", 5}, {"+", 5}, {"0x10", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseLowStockThreshold(QString::fromLatin1(c.text)), c.threshold) << c.text;
}

} // namespace
