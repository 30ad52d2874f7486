#pragma once

#include "data/db/ReportMargin.h"

#include <QtGlobal>

namespace varnoq {

// Revenue and profit of the sale lines with a known cost price, each line
// carrying its share of its sale's discount; units of those lines and of all.
struct SalesProfit
{
    qint64 revenue = 0;
    qint64 profit = 0;
    qint64 trackedUnits = 0;
    qint64 totalUnits = 0;

    int marginPercent() const { return marginPercentOf(profit, revenue); }

    bool operator==(const SalesProfit&) const = default;
};

} // namespace varnoq
