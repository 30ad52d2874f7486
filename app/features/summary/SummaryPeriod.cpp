/*
 * Turns a range or a calendar month into a time window, a bucket length and the texts that
 * describe them. In the window, bucket and label choices a month wins over the range. A period
 * built by at() keeps its window, so its texts do not move with the clock.
 */
#include "SummaryPeriod.h"

#include "core/DateTexts.h"
#include "core/LocalDays.h"
#include "core/SalesRangeLabels.h"
#include "data/db/ReportingDao.h"

namespace varnoq {

TimeWindow SummaryPeriod::windowAt(SalesRange range, const std::optional<QDateTime>& month, const QDateTime& now)
{
    if (month)
        return monthWindow(*month);
    return SalesRangeLabels::window(range, now);
}

std::chrono::hours SummaryPeriod::bucketOf(SalesRange range, const std::optional<QDateTime>& month)
{
    return month ? std::chrono::hours(24) : SalesRangeLabels::bucket(range);
}

SummaryPeriod SummaryPeriod::at(SalesRange range, const std::optional<QDateTime>& month, const QDateTime& now)
{
    const TimeWindow w = windowAt(range, month, now);
    return SummaryPeriod{range, month, w.start, w.end};
}

bool SummaryPeriod::hourly() const
{
    return !month && (range == SalesRange::today || range == SalesRange::yesterday);
}

QString SummaryPeriod::label(const AppLocalizations& strings) const
{
    return month ? formatMonth(*month) : SalesRangeLabels::label(range, strings);
}

QString SummaryPeriod::eyebrow() const
{
    if (month)
        return formatMonth(*month);
    if (range == SalesRange::today || range == SalesRange::yesterday)
        return formatDate(start);
    // The last day inside the window, whatever the length of its days.
    const QDateTime lastDay = startOfLocalDay(end.addMSecs(-1).date(), start);
    // The end is exclusive: a window from 1 April to 1 May reads 1 April to 30 April, because one
    // millisecond before the end falls on 30 April.
    return formatDate(start) + QStringLiteral(" – ") + formatDate(lastDay);
}

QString SummaryPeriod::previousLabel(const AppLocalizations& strings) const
{
    if (!month)
        return strings.summaryPreviousPeriod();
    // A month is held as its first day, so stepping back from 1 March gives 1 February.
    return formatMonth(startOfLocalDay(month->date().addMonths(-1), *month));
}

QStringList SummaryPeriod::bucketLabels() const
{
    QStringList labels;
    const bool perHour = bucket() < std::chrono::hours(24);
    // Labels come from the bucket starts, so their number follows the window, such as 29 for
    // February 2024.
    for (const QDateTime& s : ReportingDao::_bucketStarts(start, end, bucket())) {
        if (perHour)
            labels.append(hourLabel(s));
        else
            labels.append(QStringLiteral("%1/%2").arg(s.date().day()).arg(s.date().month()));
    }
    return labels;
}

} // namespace varnoq
