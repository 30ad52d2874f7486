#pragma once

#include <QDateTime>

namespace varnoq {

// A half-open span of local date-times: start belongs to it, end does not.
struct TimeWindow {
    QDateTime start;
    QDateTime end;

    bool contains(const QDateTime& moment) const { return start <= moment && moment < end; }
    friend bool operator==(const TimeWindow&, const TimeWindow&) = default;
};

} // namespace varnoq
