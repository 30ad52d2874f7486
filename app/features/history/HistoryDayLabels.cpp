/*
 * Names a day relative to a given now, falling back from today to yesterday to a written date.
 */
#include "features/history/HistoryDayLabels.h"

#include "core/DateTexts.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

bool sameDay(const QDateTime& a, const QDateTime& b)
{
    return a.date() == b.date();
}

std::optional<QString> historyRelativeDay(const AppLocalizations& strings, const QDateTime& time,
                                          const QDateTime& now)
{
    if (sameDay(time, now))
        return strings.salesRangeToday();
    // Compares calendar dates, not elapsed hours: at 00:10, a sale made at 23:50 is already
    // yesterday's, though twenty minutes old.
    if (time.date() == now.date().addDays(-1))
        return strings.salesRangeYesterday();
    return std::nullopt;
}

QString historyDayLabel(const AppLocalizations& strings, const QDateTime& time, const QDateTime& now)
{
    if (auto relative = historyRelativeDay(strings, time, now))
        return *relative;
    return formatDate(time);
}

} // namespace varnoq
