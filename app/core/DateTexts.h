#pragma once

#include "core/Clock.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace varnoq {

// Indonesian date and time texts. Functions given a date-time format its own
// fields as they are (pass local time); functions given a stored time stamp
// (ISO-8601 UTC text) show it in the system's local time, and return text that
// is no time stamp unchanged.
// Months: Jan Feb Mar Apr Mei Jun Jul Agu Sep Okt Nov Des;
// weekdays: Min Sen Sel Rab Kam Jum Sab.

// "05 Feb 2024"
QString formatDate(const QDateTime& local);
// "05 Feb 2024 14:07"
QString formatDateTime(QStringView storedTime);
// "05 Feb 14:07"
QString formatTime(QStringView storedTime);
// "14:07"
QString formatClock(QStringView storedTime);
// "Feb 2024"
QString formatMonth(const QDateTime& local);
// "Feb"
QString formatMonthShort(const QDateTime& local);
// "Sen, 5 Feb"
QString formatWeekdayDate(const QDateTime& local);

// How long ago `time` was, in whole units: "Baru saja" under a minute (and for
// a time in the future), then minutes, hours or days "yang lalu".
QString formatRelativeTime(const AppLocalizations& strings, const QDateTime& time,
    const Clock& clock = Clock::system());

} // namespace varnoq
