/*
 * Computes the axis values, label positions and bar heights of a chart as plain functions without
 * shared state. The first tick from summaryChartTicks() is the `top` against which the placing
 * functions scale.
 */
#include "SummaryChartMath.h"

#include <algorithm>
#include <limits>

namespace varnoq {

QList<qint64> summaryChartTicks(qint64 max)
{
    if (max <= 1)
        return {1, 0};
    // mag runs while mag <= max * 10; compared as max >= mag / 10 so that a
    // max near the 64-bit limit cannot overflow.
    for (qint64 mag = 1;; mag *= 10) {
        if (mag / 10 > max)
            break;
        // For max 45 the steps 1, 2, 5 and 10 need 45, 23, 9 and 5 intervals; 20 needs 3, so the
        // ticks are 60, 40, 20, 0.
        for (const qint64 m : {1, 2, 5}) {
            const qint64 step = m * mag;
            const qint64 n = max / step + (max % step != 0 ? 1 : 0);
            if (n <= 4 && step <= std::numeric_limits<qint64>::max() / n) {
                QList<qint64> ticks;
                for (qint64 k = n; k >= 0; --k)
                    ticks.append(k * step);
                return ticks;
            }
        }
        if (mag > std::numeric_limits<qint64>::max() / 100)
            break;
    }
    return {max, 0};
}

double summaryChartY(qint64 value, qint64 top, double height)
{
    const double f = top > 0 ? double(value) / double(top) : 0.0;
    return height - 1.0 - f * (height - 1.0 - 8.0);
}

double summaryTickLabelTop(qint64 tick, qint64 top)
{
    const double f = top > 0 ? double(tick) / double(top) : 0.0;
    // The same line as summaryChartY() at height 160, less 7: the top tick's label starts at 1,
    // that of 0 at 152.
    return 159.0 - f * 151.0 - 7.0;
}

double summaryBarFraction(qint64 value, qint64 top)
{
    const double h = top > 0 ? double(value) / double(top) : 0.0;
    return std::clamp(h, 0.02, 1.0);
}

int summaryLabelEvery(bool hourly, int bucketCount)
{
    if (hourly)
        return 6;
    return bucketCount > 7 ? 5 : 1;
}

} // namespace varnoq
