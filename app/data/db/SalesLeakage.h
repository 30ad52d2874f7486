#pragma once

#include <QtGlobal>

#include <optional>

namespace varnoq {

// What a period lost: discounts given on live sales (sum and number of
// discounted sales) and the sales of the period that were voided.
// The sums of amounts are nothing when they left 64 bits.
struct SalesLeakage
{
    std::optional<qint64> discount = 0;
    qint64 discountCount = 0;
    qint64 voidCount = 0;
    std::optional<qint64> voidValue = 0;

    bool operator==(const SalesLeakage&) const = default;
};

} // namespace varnoq
