/*
 * Turns calendar dates into instants and builds the month, comparison and recent-days bounds from
 * them. The date-time handed in is passed along as `like`, so each computed bound lands in the
 * same zone as the input. Windows step by date first and become instants last, which keeps
 * daylight-saving changes out of the day counts.
 */
#include "core/LocalDays.h"

#include <QTimeZone>

namespace varnoq {

QDateTime startOfLocalDay(QDate date, const QDateTime& like)
{
    // A named zone and a fixed offset must be passed on explicitly, since the plain call would
    // answer in the system's own zone.
    switch (like.timeSpec()) {
    case Qt::TimeZone:
        return date.startOfDay(like.timeZone());
    case Qt::OffsetFromUTC:
        return date.startOfDay(Qt::OffsetFromUTC, like.offsetFromUtc());
    case Qt::UTC:
        return date.startOfDay(Qt::UTC);
    case Qt::LocalTime:
        break;
    }
    return date.startOfDay(Qt::LocalTime);
}

namespace {

QDate firstOfMonth(QDate date)
{
    return QDate(date.year(), date.month(), 1);
}

} // namespace

TimeWindow monthWindow(const QDateTime& inMonth)
{
    const QDate first = firstOfMonth(inMonth.date());
    return {startOfLocalDay(first, inMonth), startOfLocalDay(first.addMonths(1), inMonth)};
}

TimeWindow previousWindow(const QDateTime& start, const QDateTime& end)
{
    const QDate startDate = start.date();
    // The second test covers a zone whose clock skips midnight on that date, where the day starts
    // at 01:00, for example.
    const bool startsMonth = startDate.day() == 1
        && ((start.time().hour() == 0 && start.time().minute() == 0) || start == startOfLocalDay(startDate, start));
    // The window 1 March to 1 April gives February, not the 31 days before 1 March.
    if (startsMonth && end == startOfLocalDay(startDate.addMonths(1), start))
        return monthWindow(startOfLocalDay(startDate.addMonths(-1), start));

    // Whole days from start to end, counted on the local calendar and clock
    // rather than in elapsed hours: a window from one start of day to another
    // is that many days even when one of them had 23 or 25 hours.
    qint64 days = 0;
    if (start == startOfLocalDay(startDate, start) && end == startOfLocalDay(end.date(), end)) {
        days = startDate.daysTo(end.date());
    } else {
        // Reading the wall-clock fields as UTC makes each day 24 hours long. Monday 10:00 to
        // Wednesday 09:00 is 47 hours, which the division cuts to 1 day.
        const QDateTime startWall(startDate, start.time(), Qt::UTC);
        const QDateTime endWall(end.date(), end.time(), Qt::UTC);
        days = startWall.msecsTo(endWall) / (24LL * 60 * 60 * 1000);
    }
    return {startOfLocalDay(startDate.addDays(-days), start), start};
}

QString localDayKey(const QDateTime& moment)
{
    const QDate date = moment.date();
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDateTime historyRecentDaysStart(const QDateTime& now)
{
    // Six days back plus today makes seven dates: 7 March gives 1 March.
    return startOfLocalDay(now.date().addDays(-6), now);
}

QString hourLabel(const QDateTime& moment)
{
    return QStringLiteral("%1:00").arg(moment.time().hour(), 2, 10, QLatin1Char('0'));
}

} // namespace varnoq
