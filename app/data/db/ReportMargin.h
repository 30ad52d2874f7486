#pragma once

#include <QtGlobal>

#include <cmath>

namespace varnoq {

// profit × 100 ÷ revenue as a whole percentage, rounded half away from zero;
// 0 when there is no positive revenue.
inline int marginPercentOf(qint64 profit, qint64 revenue)
{
    if (revenue <= 0)
        return 0;
    return int(std::round(double(profit) * 100.0 / double(revenue)));
}

} // namespace varnoq
