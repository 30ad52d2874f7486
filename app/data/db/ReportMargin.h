#pragma once

#include <QtGlobal>

#include <cmath>
#include <optional>

namespace varnoq {

// profit × 100 ÷ revenue as a whole percentage, rounded half away from zero;
// 0 when there is no positive revenue.
inline int marginPercentOf(qint64 profit, qint64 revenue)
{
    if (revenue <= 0)
        return 0;
    return int(std::round(double(profit) * 100.0 / double(revenue)));
}

// The margin of two figures that may be unreadable (sums past 64 bits):
// nothing when either is.
inline std::optional<int> marginPercentOf(std::optional<qint64> profit, std::optional<qint64> revenue)
{
    if (!profit || !revenue)
        return std::nullopt;
    return marginPercentOf(*profit, *revenue);
}

// A figure that is a sum may be unreadable (nothing) when it left 64 bits.
// In a list ordered highest first, an unreadable figure comes first: it is
// beyond every readable one.
inline bool higherFigure(const std::optional<qint64>& a, const std::optional<qint64>& b)
{
    if (!a || !b)
        return !a && b;
    return *a > *b;
}

} // namespace varnoq
