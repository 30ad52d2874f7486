#pragma once

#include "data/db/ReportMargin.h"

#include <QtGlobal>

#include <optional>

namespace varnoq {

// Revenue and profit of the sale lines with a known cost price, each line
// carrying its share of its sale's discount; units of those lines and of all.
// Each figure is nothing when its sum left 64 bits (lines stored before the
// amount bound, or a faulty peer's).
struct SalesProfit
{
    std::optional<qint64> revenue = 0;
    std::optional<qint64> profit = 0;
    std::optional<qint64> trackedUnits = 0;
    std::optional<qint64> totalUnits = 0;

    std::optional<int> marginPercent() const { return marginPercentOf(profit, revenue); }

    bool operator==(const SalesProfit&) const = default;
};

} // namespace varnoq
