/*
 * Checks the Indonesian date texts: local date-times in fixed forms, stored UTC texts shown in
 * local time, and ages in words. TimeZoneScope sets the zone for its block, so the expected hours
 * hold on a machine in another zone. A ManualClock keeps "now" still, which makes the ages exact
 * to the second.
 */
#include "core/DateTexts.h"
#include "core/ManualClock.h"
#include "TimeZoneScope.h"
#include "varnoq_l10n/AppLocalizationsId.h"

#include <gtest/gtest.h>

using namespace varnoq;
using test_support::TimeZoneScope;

namespace {

TEST(DateTextsTest, LocalDateTexts)
{
    const QDateTime monday(QDate(2024, 2, 5), QTime(14, 7));
    EXPECT_EQ(formatDate(monday), u"05 Feb 2024");
    EXPECT_EQ(formatMonth(monday), u"Feb 2024");
    EXPECT_EQ(formatMonthShort(monday), u"Feb");
    // The weekday form writes the day without a leading zero, unlike formatDate.
    EXPECT_EQ(formatWeekdayDate(monday), u"Sen, 5 Feb");
    EXPECT_EQ(formatWeekdayDate(QDateTime(QDate(2024, 2, 4), QTime(0, 0))), u"Min, 4 Feb");
    EXPECT_EQ(formatWeekdayDate(QDateTime(QDate(2024, 8, 17), QTime(0, 0))), u"Sab, 17 Agu");

    const char16_t* monthTexts[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"Mei", u"Jun", u"Jul", u"Agu", u"Sep", u"Okt",
        u"Nov", u"Des"};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(formatMonthShort(QDateTime(QDate(2024, month, 1), QTime(0, 0))), QString::fromUtf16(monthTexts[month - 1]));
    // An invalid date-time gives an empty text.
    EXPECT_EQ(formatDate(QDateTime()), u"");
}

TEST(DateTextsTest, StoredTimesShowInLocalTime)
{
    const QString stored = QStringLiteral("2024-02-05T07:07:00.000Z");
    {
        TimeZoneScope zone("Asia/Jakarta");
        EXPECT_EQ(formatDateTime(stored), u"05 Feb 2024 14:07");
        EXPECT_EQ(formatTime(stored), u"05 Feb 14:07");
        EXPECT_EQ(formatClock(stored), u"14:07");
        // 20:30 UTC plus seven hours is 03:30 on the next day, so the date moves too.
        EXPECT_EQ(formatDateTime(u"2024-02-05T20:30:00Z"), u"06 Feb 2024 03:30");
    }
    {
        TimeZoneScope zone("Europe/Berlin");
        EXPECT_EQ(formatClock(stored), u"08:07");
        EXPECT_EQ(formatClock(u"2024-07-05T07:07:00.000Z"), u"09:07"); // summer time
    }
    // Text that is no date comes back unchanged.
    EXPECT_EQ(formatDateTime(u"kemarin"), u"kemarin");
}

TEST(DateTextsTest, RelativeTime)
{
    const AppLocalizationsId strings;
    const QDateTime now(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC);
    const ManualClock clock(now);
    // Ages round down to the largest full unit: 3599 seconds are 59 minutes, 47 hours are 1 day. A
    // negative age, a moment still ahead of the clock, counts as just now.
    const struct {
        qint64 secondsAgo;
        const char* text;
    } cases[] = {
        {59, "Baru saja"},
        {0, "Baru saja"},
        {-3600, "Baru saja"},
        {60, "1 menit yang lalu"},
        {59 * 60 + 59, "59 menit yang lalu"},
        {61 * 60, "1 jam yang lalu"},
        {23 * 3600 + 3599, "23 jam yang lalu"},
        {47 * 3600, "1 hari yang lalu"},
        {30 * 86400, "30 hari yang lalu"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatRelativeTime(strings, now.addSecs(-c.secondsAgo), clock), QString::fromUtf8(c.text))
            << c.secondsAgo;
    // A local date-time is the same instant.
    EXPECT_EQ(formatRelativeTime(strings, now.addSecs(-120).toLocalTime(), clock), u"2 menit yang lalu");
}

} // namespace
