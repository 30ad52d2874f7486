/*
 * Turns the history's search text, hide-voided switch and chosen day into one SalesFilter. The
 * same text is read separately as a payment method, an amount and a clock time, so one query can
 * fill several fields, and a reading that fails leaves its field empty. The date range comes from
 * the chosen day, or from today when the text is a clock time. No state is kept between calls.
 */
#include "features/history/HistoryFilterInput.h"

#include "core/LocalDays.h"
#include "core/MinuteWindow.h"
#include "core/MoneyFormat.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QRegularExpression>

namespace varnoq {

QStringList historyMethods(const AppLocalizations& strings, const QString& query)
{
    const QString text = query.trimmed().toLower();
    QStringList methods;
    // Every string starts with the empty one, so a blank search would otherwise name both methods.
    if (text.isEmpty())
        return methods;
    if (strings.paymentCash().toLower().startsWith(text))
        methods << QStringLiteral("cash");
    if (strings.paymentNonCash().toLower().startsWith(text))
        methods << QStringLiteral("non_cash");
    return methods;
}

std::optional<QString> historyAmountDigits(const QString& query)
{
    QString text = query.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QString symbol = MoneyFormat::active().symbol();
    if (!symbol.isEmpty() && text.startsWith(symbol))
        text = text.mid(symbol.size()).trimmed();
    static const QRegularExpression amount(QStringLiteral("^[0-9.,\\s]+$"));
    if (!amount.match(text).hasMatch())
        return std::nullopt;
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    // Separators alone, such as ".,", pass the pattern but hold no digit, so they are no amount.
    if (digits.isEmpty())
        return std::nullopt;
    return digits;
}

std::optional<std::pair<QDateTime, QDateTime>> historyDayWindow(const std::optional<QDateTime>& day)
{
    if (!day)
        return std::nullopt;
    const QDateTime start = startOfLocalDay(day->date(), *day);
    // The end is found from the next date, not by adding 24 hours, so a day with a clock change
    // keeps its real length.
    return std::make_pair(start, startOfLocalDay(day->date().addDays(1), *day));
}

std::optional<QDateTime> historyImpliedDay(const QString& query, const QDateTime& now)
{
    // Without a colon no day is implied, even if the text reads as a time: its minute window then
    // applies to all days.
    if (!query.contains(QLatin1Char(':')) || !clockWindowOf(query))
        return std::nullopt;
    return startOfLocalDay(now.date(), now);
}

std::optional<QDateTime> historyShownDay(const HistoryFilterInput& input, const QDateTime& now)
{
    if (input.day)
        return input.day;
    return historyImpliedDay(input.query, now);
}

SalesFilter historySalesFilter(const AppLocalizations& strings, const HistoryFilterInput& input,
                               const QDateTime& now)
{
    SalesFilter filter;
    filter.query = input.query;
    filter.visibility = input.hideVoided ? SaleVisibility::live : SaleVisibility::all;
    filter.methods = historyMethods(strings, input.query);
    filter.totalQuery = historyAmountDigits(input.query);
    if (const auto window = clockWindowOf(input.query)) {
        filter.minuteFrom = window->startMinute;
        filter.minuteTo = window->endMinute;
    }
    // Only an explicit choice goes into day. Searching "14:30" with no chosen day leaves it empty,
    // while from and to still span today.
    filter.day = input.day;
    if (const auto range = historyDayWindow(historyShownDay(input, now))) {
        filter.from = range->first.toUTC();
        filter.to = range->second.toUTC();
    }
    return filter;
}

} // namespace varnoq
