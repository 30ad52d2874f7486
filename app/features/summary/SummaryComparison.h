#pragma once

#include "data/db/RangeSales.h"

#include <QString>

#include <optional>
#include <vector>

namespace varnoq {

// The shown period against the one before: the previous sale counts per
// bucket, the name of the previous period, and the change of the revenue.
struct SummaryComparison {
    enum class Direction { none, higher, lower };

    std::vector<qint64> previousBuckets;
    QString label;
    // The change in whole percent, rounded half away from zero, as a
    // magnitude; none when no percentage applies.
    std::optional<qint64> percent;
    // Whether the revenue rose or fell, taken from the totals (a rise of
    // 0.4 % is still a rise, even though it rounds to 0).
    Direction direction = Direction::none;

    // The comparison of `current` with `previous`: no percentage when the
    // previous total is below 1 or both totals are equal.
    static SummaryComparison of(const RangeSales& previous, const RangeSales& current, QString label);

    friend bool operator==(const SummaryComparison&, const SummaryComparison&) = default;
};

} // namespace varnoq
