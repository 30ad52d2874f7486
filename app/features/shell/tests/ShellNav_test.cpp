// The navigation's measures and the bar's label cycle.
#include "ManualTimers.h"
#include "features/shell/ShellNavBarState.h"
#include "features/shell/ShellNavGeometry.h"

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::shellnav;

TEST(ShellNavGeometryTest, MeasuresFollowTheLabelHeight)
{
    struct Case {
        qreal textScale;
        qreal h, bar, drop, rowHeight, pitch, railFive;
    };
    // h = 12 * 1.3 * scale.
    const std::vector<Case> cases = {
        {1.0, 15.6, 69.6, ((69.6 - 32) / 2 - 8) / 32, 65.6, 67.6, 5 * 67.6 - 2},
        {1.5, 23.4, 77.4, ((77.4 - 32) / 2 - 8) / 32, 73.4, 75.4, 5 * 75.4 - 2},
        {0.0, 15.6, 69.6, ((69.6 - 32) / 2 - 8) / 32, 65.6, 67.6, 5 * 67.6 - 2},
    };
    for (const Case& k : cases) {
        const qreal h = labelHeight(12, k.textScale);
        EXPECT_NEAR(h, k.h, 1e-9) << k.textScale;
        EXPECT_NEAR(barHeight(h), k.bar, 1e-9);
        EXPECT_NEAR(dropOffset(barHeight(h)), k.drop, 1e-9);
        EXPECT_NEAR(railRowHeight(h), k.rowHeight, 1e-9);
        EXPECT_NEAR(railPitch(h), k.pitch, 1e-9);
        EXPECT_NEAR(railHeight(5, h), k.railFive, 1e-9);
        EXPECT_NEAR(railPillTop(2, h), 2 * k.pitch + 6, 1e-9);
    }
    // A larger text scale grows everything.
    EXPECT_GT(dropOffset(barHeight(labelHeight(12, 1.5))), dropOffset(barHeight(labelHeight(12, 1.0))));
}

TEST(ShellNavGeometryTest, SlotsPillAndShift)
{
    EXPECT_EQ(slotWidth(400, 5), 80);
    EXPECT_EQ(slotWidth(400, 0), 0);
    EXPECT_EQ(barPillLeft(0, 80), 12);
    EXPECT_EQ(barPillLeft(3, 80), 252);
    EXPECT_EQ(railPillLeft(), 20);
    EXPECT_EQ(railHeight(0, 15.6), 0);
    // Label shown: no shift; hidden: the full drop, in pixels of the 32-px pill.
    EXPECT_EQ(barShift(0.5, 1.0), 0);
    EXPECT_EQ(barShift(0.5, 0.0), 16);
    // The list shrank below the labelled position: the selected one is labelled.
    EXPECT_EQ(labelledPosition(4, 1, 3), 1);
    EXPECT_EQ(labelledPosition(2, 1, 3), 2);
}

TEST(ShellNavBarStateTest, OnlyTheLastSelectionIsLabelledAfterTheDelay)
{
    varnoq::testing::ManualTimers timers;
    ShellNavBarState bar(timers);
    bar.update(0, 5, true);
    EXPECT_EQ(bar.labelled(), 0);
    EXPECT_EQ(bar.phase(), QStringLiteral("rest"));

    bar.update(2, 5, true);
    EXPECT_EQ(bar.phase(), QStringLiteral("fading"));
    EXPECT_EQ(bar.labelled(), 0);
    timers.advance(200);
    // A second change restarts the cycle: only its label shows, 340 ms later.
    bar.update(3, 5, true);
    timers.advance(339);
    EXPECT_EQ(bar.labelled(), 0);
    timers.advance(1);
    EXPECT_EQ(bar.labelled(), 3);
    EXPECT_EQ(bar.phase(), QStringLiteral("rising"));
    EXPECT_FALSE(bar.timerPending());
}

TEST(ShellNavBarStateTest, TheSameSelectionStartsNoCycleAndMotionOffLabelsAtOnce)
{
    varnoq::testing::ManualTimers timers;
    ShellNavBarState bar(timers);
    bar.update(1, 3, true);
    bar.update(1, 3, true);
    EXPECT_EQ(bar.phase(), QStringLiteral("rest"));
    EXPECT_EQ(timers.pending(), 0);

    bar.update(2, 3, false);
    EXPECT_EQ(bar.labelled(), 2);
    EXPECT_EQ(bar.phase(), QStringLiteral("rest"));
    EXPECT_EQ(timers.pending(), 0);
}

TEST(ShellNavBarStateTest, AShrunkListLabelsTheSelectedItem)
{
    varnoq::testing::ManualTimers timers;
    ShellNavBarState bar(timers);
    bar.update(4, 5, true);
    bar.update(0, 5, false);
    bar.update(4, 5, false);
    EXPECT_EQ(bar.labelled(), 4);
    // Tabs 3 and 4 hidden: the shell selects 0 and the list has three items.
    bar.update(0, 3, true);
    EXPECT_EQ(bar.labelled(), 0);
}
