#pragma once

#include "data/db/SaleVisibility.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace varnoq {

// The sales-list filter of the history. The default filter (no query, every
// sale, no methods, nothing else) matches every sale.
//
// from/to bound the sale's creation time (UTC date-times; from inclusive,
// to exclusive). methods, totalQuery and the minute window are alternatives
// of the text search: they apply only together with a non-blank query.
struct SalesFilter
{
    // The search text as typed; trimmed and lower-cased only when used.
    QString query = {};
    SaleVisibility visibility = SaleVisibility::all;
    // Payment method codes ("cash", "non_cash"), each once, in the order given.
    QStringList methods = {};
    // Digits to find inside the sale total.
    std::optional<QString> totalQuery = std::nullopt;
    // A time-of-day window [minuteFrom, minuteTo) in minutes since local midnight.
    std::optional<int> minuteFrom = std::nullopt;
    std::optional<int> minuteTo = std::nullopt;
    // The day the user picked; read only by isFiltered.
    std::optional<QDateTime> day = std::nullopt;
    std::optional<QDateTime> from = std::nullopt;
    std::optional<QDateTime> to = std::nullopt;

    // True when the trimmed query is not empty or a day is picked.
    bool isFiltered() const;

    SalesFilter withFrom(std::optional<QDateTime> value) const;
    SalesFilter withTo(std::optional<QDateTime> value) const;
    SalesFilter withDay(std::optional<QDateTime> value) const;

    bool operator==(const SalesFilter&) const = default;
};

} // namespace varnoq
