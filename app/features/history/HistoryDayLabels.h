#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace varnoq {

class AppLocalizations;

// Whether two times fall on the same calendar day, each read in its own time
// setting (callers pass local times).
bool sameDay(const QDateTime& a, const QDateTime& b);

// "Hari ini" or "Kemarin" for a local time relative to `now`; none for any
// other day (the caller writes the date). Shared by the stock histories.
std::optional<QString> historyRelativeDay(const AppLocalizations& strings, const QDateTime& time,
                                          const QDateTime& now = QDateTime::currentDateTime());

// The label of a day group: the relative day, else "05 Feb 2024".
QString historyDayLabel(const AppLocalizations& strings, const QDateTime& time,
                        const QDateTime& now = QDateTime::currentDateTime());

} // namespace varnoq
