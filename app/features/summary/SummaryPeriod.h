#pragma once

#include "core/SalesRange.h"
#include "core/TimeWindow.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QDateTime>
#include <QStringList>

#include <chrono>
#include <optional>

namespace varnoq {

// One reported period: a range chip, or a calendar month (its first day at
// 00:00 local) that takes precedence over the range, with the window it
// covered when it was loaded. The labels of the summary describe the period
// on screen, so they are all read from here.
struct SummaryPeriod {
    SalesRange range = SalesRange::today;
    std::optional<QDateTime> month;
    QDateTime start;
    QDateTime end;

    // The window of range or month around `now` (local).
    static TimeWindow windowAt(SalesRange range, const std::optional<QDateTime>& month, const QDateTime& now);
    // Hours for today and yesterday, days otherwise.
    static std::chrono::hours bucketOf(SalesRange range, const std::optional<QDateTime>& month);
    // The period of range or month as it stands at `now`.
    static SummaryPeriod at(SalesRange range, const std::optional<QDateTime>& month, const QDateTime& now);

    std::chrono::hours bucket() const { return bucketOf(range, month); }
    // The chart is per hour.
    bool hourly() const;
    // "Mar 2024", or the range label "Hari ini" ...
    QString label(const AppLocalizations& strings) const;
    // The header line: the month, the day, or the first and last day.
    QString eyebrow() const;
    // "Periode sebelumnya", or the month before the shown one.
    QString previousLabel(const AppLocalizations& strings) const;
    // One label per chart bucket, from the buckets' own local starts:
    // "09:00" per hour, "7/3" per day.
    QStringList bucketLabels() const;

    friend bool operator==(const SummaryPeriod&, const SummaryPeriod&) = default;
};

} // namespace varnoq
