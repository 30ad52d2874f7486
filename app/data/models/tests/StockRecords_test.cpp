/*
 * Checks the totals that receipts and stock counts derive from their lines. The receipt tests
 * cover a plain sum, no lines, and sums at both sides of the 64-bit limit; the count test covers
 * lines with and without a change.
 */
#include "data/models/IncomingBatch.h"
#include "data/models/OpnameSession.h"

#include <gtest/gtest.h>

using namespace varnoq;

namespace {

TEST(StockRecordsTest, ReceiptUnitsAddUpItsLines)
{
    const IncomingBatch batch(QStringLiteral("r1"), QStringLiteral("2024-03-10T08:00:00.000Z"),
        QStringLiteral("CV Maju"), std::nullopt, true,
        {IncomingLine(QStringLiteral("Gula"), 5), IncomingLine(QStringLiteral("Teh"), 1)});
    EXPECT_EQ(batch.units(), 6);
    EXPECT_EQ(batch.lines().size(), 2);
    EXPECT_EQ(batch.supplier(), QStringLiteral("CV Maju"));
    EXPECT_FALSE(batch.note());

    const IncomingBatch empty(QStringLiteral("r2"), QString(), std::nullopt, std::nullopt, false, {});
    // A receipt without lines has a readable total of 0, which differs from the empty optional of
    // an overflow.
    EXPECT_EQ(empty.units(), 0);
}

// Lines stored before the amount bound (or pulled from a faulty peer) may add
// up past 64 bits: the units are then unreadable, not wrapped round.
TEST(StockRecordsTest, ReceiptUnitsPast64BitsAreUnreadable)
{
    const auto units = [](std::initializer_list<qint64> quantities) {
        QList<IncomingLine> lines;
        for (const qint64 q : quantities)
            lines.append(IncomingLine(QStringLiteral("Emas"), q));
        return IncomingBatch(QStringLiteral("r"), QString(), std::nullopt, std::nullopt, false, lines).units();
    };
    // The largest qint64 is 9'223'372'036'854'775'807, so 9'000'000'000'000'000'000 still fits.
    EXPECT_EQ(units({5'000'000'000'000'000'000, 4'000'000'000'000'000'000}), 9'000'000'000'000'000'000);
    EXPECT_EQ(units({5'000'000'000'000'000'000, 5'000'000'000'000'000'000}), std::nullopt);
    // The full sum would fit again at 5'000'000'000'000'000'000, but the first two lines already
    // pass the limit; a later negative line must not make the total readable.
    EXPECT_EQ(units({5'000'000'000'000'000'000, 5'000'000'000'000'000'000, -5'000'000'000'000'000'000}), std::nullopt);
}

TEST(StockRecordsTest, CountChangedLines)
{
    const OpnameSession count(QStringLiteral("o1"), QStringLiteral("2024-03-10T08:00:00.000Z"), std::nullopt, false,
        {OpnameLine(QStringLiteral("Gula"), 10, 0), OpnameLine(QStringLiteral("Teh"), 2, -3),
            OpnameLine(QStringLiteral("Kopi"), 7, 2)});
    // The changes are 0, -3 and 2, so two lines count.
    EXPECT_EQ(count.changedCount(), 2);
    EXPECT_EQ(count.lines().size(), 3);

    const OpnameSession unchanged(QStringLiteral("o2"), QString(), QStringLiteral("rutin"), true,
        {OpnameLine(QStringLiteral("Gula"), 10, 0), OpnameLine(QStringLiteral("Teh"), 2, 0)});
    EXPECT_EQ(unchanged.changedCount(), 0);
    EXPECT_TRUE(unchanged.pending());
}

} // namespace
