/*
 * Maps a sales period to its caption, its span of local days and its chart step. The span is built
 * from the calendar date of the given moment, so a moment in UTC could select the wrong day.
 */
#include "core/SalesRangeLabels.h"

#include "core/LocalDays.h"

namespace varnoq {

QString SalesRangeLabels::label(SalesRange range, const AppLocalizations& strings)
{
    switch (range) {
    case SalesRange::today:
        return strings.salesRangeToday();
    case SalesRange::yesterday:
        return strings.salesRangeYesterday();
    case SalesRange::last7:
        return strings.salesRangeLast7();
    case SalesRange::last30:
        return strings.salesRangeLast30();
    }
    return {};
}

TimeWindow SalesRangeLabels::window(SalesRange range, const QDateTime& now)
{
    const QDate today = now.date();
    // Days are counted on the date and then turned into moments, so a day with a clock change
    // still ends at midnight.
    const auto midnight = [&now](QDate date) { return startOfLocalDay(date, now); };
    switch (range) {
    case SalesRange::today:
        return {midnight(today), midnight(today.addDays(1))};
    case SalesRange::yesterday:
        return {midnight(today.addDays(-1)), midnight(today)};
    case SalesRange::last7:
        // Six days back plus today make seven: on the 10th this runs from the 4th to the start of
        // the 11th.
        return {midnight(today.addDays(-6)), midnight(today.addDays(1))};
    case SalesRange::last30:
        return {midnight(today.addDays(-29)), midnight(today.addDays(1))};
    }
    return {};
}

std::chrono::hours SalesRangeLabels::bucket(SalesRange range)
{
    return range == SalesRange::today || range == SalesRange::yesterday ? std::chrono::hours(1)
                                                                        : std::chrono::hours(24);
}

} // namespace varnoq
