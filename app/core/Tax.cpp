/*
 * Works out tax in whole minor units, with one rounding step shared by both kinds of tax. The
 * callers check for operands below 1 first, because that step expects positive ones.
 */
#include "core/Tax.h"

#include <limits>
#include <stdexcept>

namespace varnoq {

namespace {

// numerator ÷ denominator for positive operands, rounded half up (which is
// half away from zero here), in 128 bits so no product overflows.
qint64 roundedQuotient(__int128 numerator, __int128 denominator)
{
    __int128 q = numerator / denominator;
    // Doubling the remainder finds the half without fractions: amount 5 at rate 1000 gives 5000 ÷
    // 10000, remainder 5000, so 0 becomes 1.
    if (2 * (numerator % denominator) >= denominator)
        ++q;
    if (q > std::numeric_limits<qint64>::max())
        throw std::overflow_error("tax amount out of range");
    return static_cast<qint64>(q);
}

} // namespace

qint64 exclusiveTax(qint64 amount, qint64 rateBp)
{
    if (amount < 1 || rateBp < 1)
        return 0;
    return roundedQuotient(__int128(amount) * rateBp, 10000);
}

qint64 includedTax(qint64 amount, qint64 rateBp)
{
    if (amount < 1 || rateBp < 1)
        return 0;
    // At rate 1100 an amount of 11100 contains 11100 × 1100 ÷ 11100 = 1100.
    return roundedQuotient(__int128(amount) * rateBp, __int128(rateBp) + 10000);
}

qint64 taxFor(qint64 amount, qint64 rateBp, bool inclusive)
{
    return inclusive ? includedTax(amount, rateBp) : exclusiveTax(amount, rateBp);
}

qint64 dueFor(qint64 amount, qint64 rateBp, bool inclusive)
{
    if (inclusive)
        return amount;
    qint64 due = 0;
    if (__builtin_add_overflow(amount, exclusiveTax(amount, rateBp), &due))
        throw std::overflow_error("amount due out of range");
    return due;
}

} // namespace varnoq
