// The amount bound and the checked sums every total goes through.
#include "core/Amounts.h"

#include <gtest/gtest.h>

#include <limits>

namespace varnoq {
namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

TEST(Amounts, NineMillionFiguresAtTheBoundStillSum)
{
    EXPECT_TRUE(amountAdmissible(kAmountLimit));
    EXPECT_TRUE(amountAdmissible(-kAmountLimit));
    EXPECT_FALSE(amountAdmissible(kAmountLimit + 1));
    EXPECT_FALSE(amountAdmissible(std::numeric_limits<qint64>::min()));
    // The promise of the bound: the sums of a day, a ledger or the held carts.
    EXPECT_TRUE(checkedMul(kAmountLimit, 9'000'000).has_value());
}

TEST(Amounts, ACheckedSumStaysUnreadableOnceItOverflows)
{
    CheckedSum sum;
    sum.add(5'000'000'000'000'000'000).add(5'000'000'000'000'000'000);
    EXPECT_FALSE(sum.readable());
    sum.add(-5'000'000'000'000'000'000);
    EXPECT_EQ(sum.value(), std::nullopt);

    CheckedSum lines;
    lines.addProduct(9'000'000'000'000'000'000, 1).addProduct(1, 9'000'000'000'000'000'000);
    EXPECT_EQ(lines.value(), std::nullopt);
    EXPECT_EQ(CheckedSum().addProduct(kMax, 2).value(), std::nullopt);
    EXPECT_EQ(CheckedSum().add(std::optional<qint64>()).add(1).value(), std::nullopt);
    EXPECT_EQ(CheckedSum(-1).add(kMax).value(), kMax - 1);
    EXPECT_EQ(checkedSub(-1, kMax), std::numeric_limits<qint64>::min());
    EXPECT_EQ(checkedSub(-2, kMax), std::nullopt);
    EXPECT_EQ(checkedAdd(kMax, 1), std::nullopt);
}

} // namespace
} // namespace varnoq
