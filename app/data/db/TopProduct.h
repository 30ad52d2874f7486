#pragma once

#include "data/db/ReportMargin.h"

#include <QString>

#include <optional>

namespace varnoq {

// One best seller: a catalogue product, or the custom lines of one name.
// The profit is known only when every unit sold had a cost price. A figure
// whose sum left 64 bits (lines stored before the amount bound, or a faulty
// peer's) is nothing; an unreadable profit is told apart from an unknown one.
struct TopProduct
{
    QString name;
    std::optional<qint64> quantity = 0;
    std::optional<qint64> revenue = 0;
    std::optional<qint64> profit = std::nullopt;
    bool profitUnreadable = false;

    // 0 without a profit; nothing when the revenue is unreadable.
    std::optional<int> marginPercent() const { return profit ? marginPercentOf(profit, revenue) : 0; }

    bool operator==(const TopProduct&) const = default;
};

} // namespace varnoq
