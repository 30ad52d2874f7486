#pragma once

#include "data/db/CategoryRevenue.h"
#include "data/db/SalesProfit.h"
#include "data/db/TopProduct.h"

#include <optional>
#include <vector>

namespace varnoq {

// The detail figures of a shown period: units sold, profit, up to 21 best
// sellers (best first) and the revenue per category.
struct SummaryRangeStats {
    // Nothing when the units add up past 64 bits.
    std::optional<qint64> itemsSold = 0;
    SalesProfit profit;
    std::vector<TopProduct> topProducts;
    std::vector<CategoryRevenue> categories;

    friend bool operator==(const SummaryRangeStats&, const SummaryRangeStats&) = default;
};

} // namespace varnoq
