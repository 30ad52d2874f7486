#pragma once

#include "data/db/SalesFilter.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace varnoq {

class AppLocalizations;

// How the history reads its three inputs (search text, hiding voided
// sales, a chosen day) into the sales filter of the list, its count and
// its day totals.
struct HistoryFilterInput
{
    QString query;
    bool hideVoided = false;
    // Local midnight of the chosen day, or none.
    std::optional<QDateTime> day;

    bool operator==(const HistoryFilterInput&) const = default;
};

// The payment methods a search text names: "cash" when "tunai" starts with
// the trimmed, lower-cased text, "non_cash" when "non-tunai" does.
QStringList historyMethods(const AppLocalizations& strings, const QString& query);

// The digits of an amount typed as the search ("Rp 25.000" -> "25000");
// none unless the text (after a leading currency symbol, case-sensitive)
// holds only digits, dots, commas and spaces.
std::optional<QString> historyAmountDigits(const QString& query);

// [local midnight of the date, the next local midnight); none for none.
std::optional<std::pair<QDateTime, QDateTime>> historyDayWindow(const std::optional<QDateTime>& day);

// The day a clock search ("14:30") implies: today, when the text has a ":"
// and reads as a time of day; else none.
std::optional<QDateTime> historyImpliedDay(const QString& query, const QDateTime& now);

// The day the filter bar and the day sheet mark: the chosen day, else the
// implied day.
std::optional<QDateTime> historyShownDay(const HistoryFilterInput& input, const QDateTime& now);

// The filter the list runs with.
SalesFilter historySalesFilter(const AppLocalizations& strings, const HistoryFilterInput& input,
                               const QDateTime& now);

} // namespace varnoq
