#pragma once

#include "data/db/PeriodDetails.h"
#include "data/db/RangeSales.h"

#include <optional>

namespace varnoq {

// A window's sales and its detail figures, read together (see
// ReportingDao::periodReport).
struct PeriodReport
{
    RangeSales sales;
    // Missing when reading the details failed; the sales still stand.
    std::optional<PeriodDetails> details;

    bool operator==(const PeriodReport&) const = default;
};

} // namespace varnoq
