#pragma once

#include "core/SalesRange.h"
#include "core/TimeWindow.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <chrono>

namespace varnoq {

// Label, time window and chart bucket of each sales period.
class SalesRangeLabels {
public:
    // "Hari ini", "Kemarin", "7 hari", "30 hari".
    static QString label(SalesRange range, const AppLocalizations& strings);
    // The local days of the period around `now` (a local date-time): today;
    // yesterday; the last 7 or 30 days up to the end of today. Each runs from
    // a local midnight to a local midnight.
    static TimeWindow window(SalesRange range, const QDateTime& now);
    // One hour for today and yesterday, one day for the longer periods.
    static std::chrono::hours bucket(SalesRange range);
};

} // namespace varnoq
