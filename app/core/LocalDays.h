#pragma once

#include "core/TimeWindow.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace varnoq {

// Day arithmetic on local date-times. Every function works in the time zone of
// the date-time it is given (the system's local time for QDateTime local
// values, or the zone of a QTimeZone value), and steps by calendar days, so
// days of 23 or 25 hours around daylight-saving changes come out whole.

// The first moment of a date in the zone of `like`: midnight, or the first
// moment after a daylight-saving gap that swallows midnight.
QDateTime startOfLocalDay(QDate date, const QDateTime& like);

// [midnight of the first of the month, midnight of the first of the next month).
TimeWindow monthWindow(const QDateTime& inMonth);

// The window the summary compares [start, end) with: the calendar month
// before when the window is one whole calendar month, otherwise the same
// number of whole days right before start.
TimeWindow previousWindow(const QDateTime& start, const QDateTime& end);

// The date as "2024-02-05", from the date-time's own fields.
QString localDayKey(const QDateTime& moment);

// Midnight six calendar days before now's date: where the history's recent days start.
QDateTime historyRecentDaysStart(const QDateTime& now);

// The hour as "09:00".
QString hourLabel(const QDateTime& moment);

} // namespace varnoq
