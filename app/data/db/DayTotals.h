#pragma once

#include <QtGlobal>

#include <optional>

namespace varnoq {

// The sales of one local day in a sales list: live sales, the sum of their
// totals, and voided sales.
struct DayTotals
{
    qint64 live = 0;
    // Nothing when the totals add up past 64 bits (totals stored before
    // the amount bound, a faulty peer's).
    std::optional<qint64> total = 0;
    qint64 voids = 0;

    bool operator==(const DayTotals&) const = default;
};

} // namespace varnoq
