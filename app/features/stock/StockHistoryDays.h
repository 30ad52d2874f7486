#pragma once

#include "varnoq_l10n/AppLocalizations.h"

#include <QDateTime>
#include <QString>

namespace varnoq {

// The day label of a history entry recorded at `storedTime` (ISO-8601 UTC):
// "Hari ini" on now's local calendar day, "Kemarin" on the calendar day
// before it (whatever the length of that day), else "dd MMM yyyy".
QString stockHistoryDayLabel(const AppLocalizations& strings, const QString& storedTime, const QDateTime& now);

// The local calendar day of a stored time, as "yyyy-MM-dd".
QString stockHistoryDayKey(const QString& storedTime);

} // namespace varnoq
