/*
 * Checks tax on whole amounts with rates in basis points, where 10000 is 100 percent. Exclusive
 * tax is added to the amount and included tax is the part already inside it, and both round halves
 * up. taxFor and dueFor choose between the two by a flag, and a result too large for qint64
 * throws.
 */
#include "core/Tax.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace varnoq;

namespace {

TEST(TaxTest, ExclusiveAndIncludedTax)
{
    // Exclusive tax is amount × rate ÷ 10000. Included tax is amount × rate ÷ (10000 + rate), so
    // 10000 at 1100 gives 11000000 ÷ 11100 = 990.99. A zero or negative amount or rate gives no
    // tax.
    const struct {
        qint64 amount;
        qint64 rate;
        qint64 exclusive;
        qint64 included;
    } cases[] = {
        {10000, 1100, 1100, 991}, // 990.99 rounds up
        {5, 1100, 1, 0},          // 0.55 and 0.4955
        {4, 1100, 0, 0},          // 0.44
        {5, 1000, 1, 0},          // exactly 0.5 rounds away from zero; 0.4545
        {15, 1000, 2, 1},         // 1.5 rounds up; 1.3636
        {11, 1000, 1, 1},         // 1.1; exactly 1.0
        {22, 1000, 2, 2},         // 2.2; exactly 2.0
        {33, 1000, 3, 3},         // 3.3; exactly 3.0
        {55, 1000, 6, 5},         // 5.5 rounds up; exactly 5.0
        {110, 1000, 11, 10},
        {0, 1100, 0, 0},
        {-10000, 1100, 0, 0},
        {10000, 0, 0, 0},
        {10000, -1100, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exclusiveTax(c.amount, c.rate), c.exclusive) << c.amount << " at " << c.rate;
        EXPECT_EQ(includedTax(c.amount, c.rate), c.included) << c.amount << " at " << c.rate;
        EXPECT_EQ(taxFor(c.amount, c.rate, false), c.exclusive);
        EXPECT_EQ(taxFor(c.amount, c.rate, true), c.included);
    }
}

TEST(TaxTest, HalfBoundaryOfIncludedTax)
{
    // At 10000 bp the included tax is half the amount, so odd amounts end in .5.
    EXPECT_EQ(includedTax(3, 10000), 2);
    EXPECT_EQ(includedTax(1, 10000), 1); // 0.5
    EXPECT_EQ(includedTax(21, 5000), 7);
}

TEST(TaxTest, AmountDue)
{
    EXPECT_EQ(dueFor(10000, 1100, false), 11100);
    // Included tax is already part of the price, so the amount due stays the same.
    EXPECT_EQ(dueFor(10000, 1100, true), 10000);
    EXPECT_EQ(dueFor(10000, 0, false), 10000);
    EXPECT_EQ(dueFor(0, 1100, false), 0);
}

TEST(TaxTest, HugeAmountsDoNotOverflowSilently)
{
    const qint64 top = std::numeric_limits<qint64>::max();
    // The product does not fit in 64 bits although the quotient does, so the intermediate step
    // needs a wider range.
    EXPECT_EQ(includedTax(top, 1100), 914027859508130936); // top × 1100 ÷ 11100, exact
    EXPECT_EQ(exclusiveTax(top, 10000), top);
    // At 10000 the tax equals the amount and just fits. One basis point more goes past the limit.
    EXPECT_THROW(exclusiveTax(top, 10001), std::overflow_error);
    // The tax alone fits here, and it is adding it to the amount that overflows.
    EXPECT_THROW(dueFor(top, 1100, false), std::overflow_error);
}

} // namespace
