#include "SummaryComparison.h"

#include <limits>

namespace varnoq {

namespace {

// |c - p| * 100 / p rounded half away from zero, in 128-bit integers so
// that totals near the 64-bit limit neither overflow nor lose digits.
qint64 roundedPercent(qint64 previous, qint64 current)
{
    const __int128 diff = __int128(current) - __int128(previous);
    const __int128 magnitude = diff < 0 ? -diff : diff;
    const __int128 p = previous;
    const __int128 scaled = magnitude * 100;
    __int128 q = scaled / p;
    if ((scaled % p) * 2 >= p)
        ++q;
    const __int128 limit = std::numeric_limits<qint64>::max();
    return qint64(q > limit ? limit : q);
}

} // namespace

SummaryComparison SummaryComparison::of(const RangeSales& previous, const RangeSales& current, QString label)
{
    SummaryComparison c;
    c.previousBuckets = previous.bucketCounts;
    c.label = std::move(label);
    // An unreadable total (sums past 64 bits) is set against nothing.
    if (!previous.total || !current.total)
        return c;
    const qint64 before = *previous.total;
    const qint64 now = *current.total;
    if (before < 1 || now == before)
        return c;
    c.percent = roundedPercent(before, now);
    c.direction = now > before ? Direction::higher : Direction::lower;
    return c;
}

} // namespace varnoq
