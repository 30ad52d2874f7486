#pragma once

#include "data/db/CategoryRevenue.h"
#include "data/db/SalesLeakage.h"
#include "data/db/SalesProfit.h"
#include "data/db/StaffSales.h"
#include "data/db/TopProduct.h"

#include <QtGlobal>

#include <optional>
#include <vector>

namespace varnoq {

// Every figure of one window that the per-figure reports give, read
// together: units sold, profit, best sellers, revenue per category,
// discounts and voids, and sales per staff member.
struct PeriodDetails
{
    // Nothing when the units add up past 64 bits.
    std::optional<qint64> itemsSold = 0;
    SalesProfit profit;
    std::vector<TopProduct> topProducts;
    std::vector<CategoryRevenue> categories;
    SalesLeakage leakage;
    std::vector<StaffSales> staff;

    bool operator==(const PeriodDetails&) const = default;
};

} // namespace varnoq
