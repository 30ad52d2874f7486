#include "features/stock/StockHistoryDays.h"

#include "features/history/HistoryDayLabels.h"

namespace varnoq {

namespace {
QDateTime localOf(const QString& storedTime)
{
    QDateTime t = QDateTime::fromString(storedTime, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(storedTime, Qt::ISODate);
    return t.toLocalTime();
}
} // namespace

QString stockHistoryDayLabel(const AppLocalizations& strings, const QString& storedTime, const QDateTime& now)
{
    // The history's rule: calendar days in local time, whatever their length.
    return historyDayLabel(strings, localOf(storedTime), now.toLocalTime());
}

QString stockHistoryDayKey(const QString& storedTime)
{
    return localOf(storedTime).date().toString(Qt::ISODate);
}

} // namespace varnoq
