#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

namespace varnoq {

// Live sales of a period: the number of sales per chart bucket (one entry
// per bucket start, in order) and the period's totals. Amounts in minor units.
struct RangeSales
{
    std::vector<qint64> bucketCounts;
    qint64 count = 0;
    // The sums of amounts: nothing when they leave 64 bits (amounts stored
    // before the amount bound, or a faulty peer's); that figure alone is
    // then unreadable.
    std::optional<qint64> total = 0;
    // Sum of the totals of cash sales, and their number.
    std::optional<qint64> cash = 0;
    qint64 cashCount = 0;
    std::optional<qint64> tax = 0;
    // Sales whose order type is not "takeaway", and those whose order type is.
    qint64 dineIn = 0;
    qint64 takeaway = 0;

    bool operator==(const RangeSales&) const = default;
};

} // namespace varnoq
