/*
 * Writes dates and times as short texts, with month and weekday names from fixed tables rather
 * than the system locale. Functions given a stored stamp first send it through localTimeOf() and
 * format the shifted fields; those given a date-time return an empty text for an invalid date.
 * Only the relative text takes its words from the localizations.
 */
#include "core/DateTexts.h"

#include <array>

namespace varnoq {

namespace {

constexpr std::array<const char16_t*, 12> months = {
    u"Jan", u"Feb", u"Mar", u"Apr", u"Mei", u"Jun", u"Jul", u"Agu", u"Sep", u"Okt", u"Nov", u"Des"};
// Indexed by QDate::dayOfWeek() % 7, so Sunday (7) is first.
constexpr std::array<const char16_t*, 7> weekdays = {u"Min", u"Sen", u"Sel", u"Rab", u"Kam", u"Jum", u"Sab"};

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString monthName(QDate date)
{
    // month() is 0 for an invalid date, which would index outside the table, so callers check
    // validity first.
    return QString::fromUtf16(months[size_t(date.month() - 1)]);
}

QString yearText(QDate date)
{
    return QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString clockText(QTime time)
{
    return twoDigits(time.hour()) + u':' + twoDigits(time.minute());
}

// A stored time stamp in the system's local time; invalid when unreadable.
QDateTime localTimeOf(QStringView storedTime)
{
    const QDateTime parsed = QDateTime::fromString(storedTime.toString(), Qt::ISODateWithMs);
    // "2024-02-05T07:07:00Z" becomes 14:07 on a system at UTC+7. A stamp without a zone is read as
    // local time already.
    return parsed.isValid() ? parsed.toLocalTime() : parsed;
}

} // namespace

QString formatDate(const QDateTime& local)
{
    const QDate date = local.date();
    if (!date.isValid())
        return QString();
    return twoDigits(date.day()) + u' ' + monthName(date) + u' ' + yearText(date);
}

QString formatDateTime(QStringView storedTime)
{
    const QDateTime local = localTimeOf(storedTime);
    if (!local.isValid())
        return storedTime.toString();
    return formatDate(local) + u' ' + clockText(local.time());
}

QString formatTime(QStringView storedTime)
{
    const QDateTime local = localTimeOf(storedTime);
    if (!local.isValid())
        return storedTime.toString();
    return twoDigits(local.date().day()) + u' ' + monthName(local.date()) + u' ' + clockText(local.time());
}

QString formatClock(QStringView storedTime)
{
    const QDateTime local = localTimeOf(storedTime);
    if (!local.isValid())
        return storedTime.toString();
    return clockText(local.time());
}

QString formatMonth(const QDateTime& local)
{
    if (!local.date().isValid())
        return QString();
    return monthName(local.date()) + u' ' + yearText(local.date());
}

QString formatMonthShort(const QDateTime& local)
{
    if (!local.date().isValid())
        return QString();
    return monthName(local.date());
}

QString formatWeekdayDate(const QDateTime& local)
{
    const QDate date = local.date();
    if (!date.isValid())
        return QString();
    return QString::fromUtf16(weekdays[size_t(date.dayOfWeek() % 7)]) + QStringLiteral(", ")
        + QString::number(date.day()) + u' ' + monthName(date);
}

QString formatRelativeTime(const AppLocalizations& strings, const QDateTime& time, const Clock& clock)
{
    // Each unit is the full age, cut to a whole number: 90 minutes give minutes 90, hours 1 and
    // days 0, so the text says one hour. A future time gives a negative age, which the first test
    // catches.
    const qint64 ageMicros = time.msecsTo(clock.now()) * 1000;
    const qint64 minutes = ageMicros / 60'000'000;
    const qint64 hours = ageMicros / 3'600'000'000;
    const qint64 days = ageMicros / 86'400'000'000;
    if (minutes < 1)
        return strings.relativeJustNow();
    if (hours < 1)
        return strings.syncLastMinutes(minutes);
    if (days < 1)
        return strings.syncLastHours(hours);
    return strings.syncLastDays(days);
}

} // namespace varnoq
