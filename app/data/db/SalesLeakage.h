#pragma once

#include <QtGlobal>

namespace varnoq {

// What a period lost: discounts given on live sales (sum and number of
// discounted sales) and the sales of the period that were voided.
struct SalesLeakage
{
    qint64 discount = 0;
    qint64 discountCount = 0;
    qint64 voidCount = 0;
    qint64 voidValue = 0;

    bool operator==(const SalesLeakage&) const = default;
};

} // namespace varnoq
