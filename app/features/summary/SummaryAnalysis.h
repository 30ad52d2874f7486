#pragma once

#include "data/db/RangeSales.h"
#include "data/db/SalesLeakage.h"
#include "data/db/StaffSales.h"

#include <vector>

namespace varnoq {

// What a shown period is set against and what it lost: the previous
// window's sales (same bucket size), discounts and voids, sales per cashier.
struct SummaryAnalysis {
    RangeSales previous;
    SalesLeakage leakage;
    std::vector<StaffSales> staff;

    friend bool operator==(const SummaryAnalysis&, const SummaryAnalysis&) = default;
};

} // namespace varnoq
