/*
 * Turns stored time strings into local calendar days, for a label and for a key that share one
 * parser.
 */
#include "features/stock/StockHistoryDays.h"

#include "core/DateTexts.h"

namespace varnoq {

namespace {
QDateTime localOf(const QString& storedTime)
{
    QDateTime t = QDateTime::fromString(storedTime, Qt::ISODateWithMs);
    // A format mismatch gives an invalid time, which is what sends the text to the second format.
    if (!t.isValid())
        t = QDateTime::fromString(storedTime, Qt::ISODate);
    return t.toLocalTime();
}
} // namespace

QString stockHistoryDayLabel(const AppLocalizations& strings, const QString& storedTime, const QDateTime& now)
{
    const QDateTime local = localOf(storedTime);
    const QDate today = now.toLocalTime().date();
    if (local.date() == today)
        return strings.salesRangeToday();
    if (local.date() == today.addDays(-1))
        return strings.salesRangeYesterday();
    return formatDate(local);
}

QString stockHistoryDayKey(const QString& storedTime)
{
    // Text that neither format reads has no valid date and gives an empty key.
    return localOf(storedTime).date().toString(Qt::ISODate);
}

} // namespace varnoq
