#include "PanelDrag.h"
#include "PanelGeometry.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace varnoq;

TEST(PanelDragTest, SettleAtItsBoundaries)
{
    struct Case {
        bool expanded;
        qreal offset;
        qreal velocity;
        bool result;
    };
    const Case cases[] = {
        {false, 0, -51, true},   // flung up
        {true, 0, 51, false},    // flung down
        {false, 0, -50, false},  // exactly -50: distance rule, no distance
        {true, 0, 50, true},     // exactly 50: distance rule
        {false, -25, 0, true},   // dragged up past 24
        {true, 25, 0, false},    // dragged down past 24
        {false, -24, 0, false},  // exactly -24 keeps the state
        {true, 24, 0, true},     // exactly 24 keeps the state
        {true, -24, 50, true},
        {false, -30, 10, true},  // slow drag of 30 px up expands
        {false, -20, 10, false}, // 20 px leaves it collapsed
        {true, -100, 60, false}, // velocity wins over distance
    };
    for (const Case& c : cases) {
        PanelDrag drag;
        drag.pull(c.offset);
        EXPECT_EQ(drag.settle(c.expanded, c.velocity), c.result)
            << c.expanded << " " << c.offset << " " << c.velocity;
        EXPECT_EQ(drag.offset(), 0);
    }
}

TEST(PanelDragTest, PullAnnouncesEveryChange)
{
    PanelDrag drag;
    QSignalSpy spy(&drag, &PanelDrag::offsetChanged);
    EXPECT_EQ(drag.pull(10), 10);
    EXPECT_EQ(drag.pull(-4), 6);
    drag.settle(false, 0);
    EXPECT_EQ(spy.count(), 3);
}

TEST(PanelGeometryTest, CollapsedShowsThePeekExpandedShowsWhole)
{
    const qreal H = 800;
    const qreal h = 500;
    EXPECT_DOUBLE_EQ(PanelGeometry::panelTop(H, h, 0, 0), H - 72);
    EXPECT_DOUBLE_EQ(PanelGeometry::panelTop(H, h, 1, 0), H - h);
    // The drag moves it between the two places and no further.
    EXPECT_DOUBLE_EQ(PanelGeometry::panelTop(H, h, 0, -100), H - 72 - 100);
    EXPECT_DOUBLE_EQ(PanelGeometry::panelTop(H, h, 0, 50), H - 72);
    EXPECT_DOUBLE_EQ(PanelGeometry::panelTop(H, h, 1, -50), H - h);
    // A panel shorter than the peek shows whole even when collapsed.
    EXPECT_DOUBLE_EQ(PanelGeometry::panelTop(H, 40, 0, 0), H - 40);
    // Hiding lowers it to just below the bottom edge.
    EXPECT_DOUBLE_EQ(PanelGeometry::hiddenTop(300, H, 1), H);
    EXPECT_DOUBLE_EQ(PanelGeometry::hiddenTop(300, H, 0.5), 550);
}

TEST(PanelGeometryTest, PanelHeightKeepsTheTopInsetFree)
{
    EXPECT_DOUBLE_EQ(PanelGeometry::panelHeight(800, 500, 0), 500);
    EXPECT_DOUBLE_EQ(PanelGeometry::panelHeight(800, 900, 100), 700);
    EXPECT_DOUBLE_EQ(PanelGeometry::panelHeight(800, 900, -10), 800);
    EXPECT_DOUBLE_EQ(PanelGeometry::panelHeight(800, 900, 1000), 0);
}

TEST(PanelGeometryTest, SheetReleaseRule)
{
    // Above 700 px/s downward: flung closed.
    auto fast = PanelGeometry::sheetRelease(0.8, 400, 800);
    EXPECT_TRUE(fast.closing);
    EXPECT_TRUE(fast.fling);
    EXPECT_DOUBLE_EQ(fast.velocity, -2.0);
    // Exactly 700 is no fling: half open or more returns to open, below half closes.
    auto open = PanelGeometry::sheetRelease(0.5, 400, 700);
    EXPECT_FALSE(open.closing);
    EXPECT_TRUE(open.runForward);
    auto close = PanelGeometry::sheetRelease(0.49, 400, 700);
    EXPECT_TRUE(close.closing);
    EXPECT_DOUBLE_EQ(close.velocity, -1);
}
