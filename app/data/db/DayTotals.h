#pragma once

#include <QtGlobal>

namespace varnoq {

// The sales of one local day in a sales list: live sales, the sum of their
// totals, and voided sales.
struct DayTotals
{
    qint64 live = 0;
    qint64 total = 0;
    qint64 voids = 0;

    bool operator==(const DayTotals&) const = default;
};

} // namespace varnoq
