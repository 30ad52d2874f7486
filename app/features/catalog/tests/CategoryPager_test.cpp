/*
 * Tests the pager's selection logic without a real page view, by calling the slots a view would
 * call and recording the signals it would receive. A sync that affects the shown page queues a
 * step for after the frame, and running that step may request a jump. A chip selection requests a
 * glide instead, during which the view reports pages until it announces the end. PagerUnderTest
 * plays the view and holds the queued steps, so each test decides when a frame or a glide
 * finishes.
 */
#include "features/catalog/CategoryPager.h"
#include "ui/feedback/Haptics.h"

#include <QSignalSpy>

#include <cmath>

#include <gtest/gtest.h>

namespace varnoq {

namespace {

CategoryRow pagerCategory(const QString& id, qint64 order, bool active = true)
{
    CategoryRow row;
    row.id = id;
    row.name = id;
    row.sortOrder = order;
    row.active = active;
    return row;
}

// A pager whose after-frame steps wait until the test runs them, with a page
// view stand-in that follows its requests.
struct PagerUnderTest {
    // The callbacks capture this, so the fixture has to stay where it was built.
    PagerUnderTest()
    {
        pager.setAfterFrame([this](std::function<void()> step) { frames.push_back(std::move(step)); });
        // A jump is answered at once with the new position, as a view that lands without animation
        // would.
        QObject::connect(&pager, &CategoryPager::jumpRequested, [this](int index) {
            jumps << index;
            pager.viewMoved(index);
        });
        // A glide request is just recorded. The pager stays in its animating state until the test
        // calls glideTo or animationEnded.
        QObject::connect(&pager, &CategoryPager::animateRequested, [this](int index) { glides << index; });
    }
    void endFrame()
    {
        // The queue is moved out before it runs, because a step may queue another one and growing
        // the vector during the loop would invalidate the iteration. Steps added meanwhile wait
        // for the next endFrame.
        auto steps = std::move(frames);
        frames.clear();
        for (auto& step : steps)
            step();
    }
    // The page view glides, passing each page on the way.
    void glideTo(int target)
    {
        int page = int(current);
        // Going from 0 to 3 reports pages 1, 2 and 3 in turn. If the target is already current,
        // the loop is skipped and only the end is announced.
        while (page != target) {
            page += target > page ? 1 : -1;
            pager.viewMoved(page);
            pager.onPageChanged(page);
        }
        current = target;
        pager.animationEnded();
    }

    CategoryPager pager;
    std::vector<std::function<void()>> frames;
    QList<int> jumps;
    QList<int> glides;
    // Moved by glideTo alone; jumps do not update it, so a glide after a jump would start from the
    // old page.
    qreal current = 0;
};

} // namespace

TEST(CategoryPagerTest, PagesAreAllThenActiveCategoriesThenOtherOnlyWithCategories)
{
    CategoryPager pager;
    EXPECT_EQ(pager.pages(), std::vector<CategoryPager::PageId>{std::nullopt});
    // A single archived category counts as no categories, so the list keeps just the all page.
    pager.sync({pagerCategory("a", 1, false)});
    EXPECT_EQ(pager.pages(), std::vector<CategoryPager::PageId>{std::nullopt});
    pager.sync({pagerCategory("a", 1), pagerCategory("b", 2, false), pagerCategory("c", 3)});
    const std::vector<CategoryPager::PageId> expected{std::nullopt, QString("a"), QString("c"), QString("")};
    EXPECT_EQ(pager.pages(), expected);
}

TEST(CategoryPagerTest, ArchivingTheSelectedCategoryFallsBackToAllOnceAfterTheFrame)
{
    PagerUnderTest t;
    t.pager.attachView(true);
    t.pager.viewMoved(0);
    t.pager.sync({pagerCategory("a", 1), pagerCategory("b", 2)});
    t.endFrame();
    t.pager.onPageChanged(2);
    t.pager.viewMoved(2);
    ASSERT_EQ(t.pager.selectedId(), QString("b"));

    // Created after the setup, so the change that selected b is not counted.
    QSignalSpy changed(&t.pager, &CategoryPager::changed);
    // Archiving b leaves a different page at index 2. The pager must therefore go by id and fall
    // back to index 0 instead of keeping the old index.
    t.pager.sync({pagerCategory("a", 1), pagerCategory("b", 2, false)});
    EXPECT_EQ(changed.count(), 0) << "nothing changes before the frame ends";
    t.endFrame();
    EXPECT_EQ(t.pager.selectedId(), std::nullopt);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(t.jumps.last(), 0);
}

TEST(CategoryPagerTest, RenamingChangesNothingAndReorderingMovesTheViewWithoutANewSelection)
{
    PagerUnderTest t;
    t.pager.attachView(true);
    t.pager.viewMoved(0);
    t.pager.sync({pagerCategory("a", 1), pagerCategory("b", 2)});
    t.endFrame();
    t.pager.onPageChanged(1);
    t.pager.viewMoved(1);
    QSignalSpy changed(&t.pager, &CategoryPager::changed);

    CategoryRow renamed = pagerCategory("a", 1);
    renamed.name = "Minuman dingin";
    t.pager.sync({renamed, pagerCategory("b", 2)});
    // The ids and their order are the same as before, so a new name queues no step.
    EXPECT_TRUE(t.frames.empty());

    // The pages were all, a, b and become all, b, a. The selected a moves from index 1 to 2, so
    // the view has to jump although the selection is unchanged.
    t.pager.sync({pagerCategory("b", 0), pagerCategory("a", 1)});
    t.endFrame();
    EXPECT_EQ(t.pager.selectedId(), QString("a"));
    EXPECT_EQ(t.jumps.last(), 2);
    EXPECT_EQ(changed.count(), 0);
}

TEST(CategoryPagerTest, AChipThreePagesAwaySelectsNothingInBetweenAndASwipeClicks)
{
    PagerUnderTest t;
    t.pager.attachView(true);
    t.pager.viewMoved(0);
    t.pager.sync({pagerCategory("a", 1), pagerCategory("b", 2), pagerCategory("c", 3)});
    t.endFrame();
    QList<CategoryPager::PageId> seen;
    QObject::connect(&t.pager, &CategoryPager::changed, [&] { seen << t.pager.selectedId(); });
    QSignalSpy haptics(Haptics::instance(), &Haptics::played);

    t.pager.select(QString("c"));
    EXPECT_TRUE(t.pager.animating());
    ASSERT_EQ(t.glides, QList<int>{3});
    // The glide reports pages 1 and 2 on its way, yet seen must hold just c: page changes are not
    // taken as selections while animating.
    t.glideTo(3);
    EXPECT_FALSE(t.pager.animating());
    EXPECT_EQ(seen, (QList<CategoryPager::PageId>{QString("c")}));
    EXPECT_EQ(haptics.count(), 0) << "a chip plays no click";

    t.pager.select(QString("c"));
    EXPECT_EQ(t.glides.size(), 1) << "the selected chip again does nothing";

    // With no glide running, a page change counts as a swipe, which selects the page and plays the
    // click.
    t.pager.onPageChanged(2);
    EXPECT_EQ(t.pager.selectedId(), QString("b"));
    ASSERT_EQ(haptics.count(), 1);
    EXPECT_EQ(haptics.at(0).at(0).value<Haptics::Kind>(), Haptics::SelectionClick);
    // There are five pages here, indexes 0 to 4, so 9 and -1 are out of range and leave the
    // selection alone.
    t.pager.onPageChanged(9);
    t.pager.onPageChanged(-1);
    EXPECT_EQ(t.pager.selectedId(), QString("b"));
}

TEST(CategoryPagerTest, ASwipeDuringTheGlideWinsAndResetGoesBackToAll)
{
    PagerUnderTest t;
    t.pager.attachView(true);
    t.pager.viewMoved(0);
    t.pager.sync({pagerCategory("a", 1), pagerCategory("b", 2)});
    t.endFrame();
    t.pager.select(QString("b"));
    t.pager.viewMoved(1); // the cashier's finger stopped it one page early
    // The glide was aimed at index 2 but the last reported position is 1, so the selection follows
    // where the view stopped, not the target.
    t.pager.animationEnded();
    EXPECT_EQ(t.pager.selectedId(), QString("a"));

    QSignalSpy changed(&t.pager, &CategoryPager::changed);
    t.pager.reset();
    t.pager.reset();
    EXPECT_EQ(t.pager.selectedId(), std::nullopt);
    EXPECT_EQ(changed.count(), 2) << "reset announces itself even when already on all";
    EXPECT_EQ(t.jumps.last(), 0);
}

TEST(CategoryPagerTest, WithoutAViewAChipOnlyChangesTheSelection)
{
    CategoryPager pager;
    pager.sync({pagerCategory("a", 1)});
    QSignalSpy glides(&pager, &CategoryPager::animateRequested);
    // No view was attached, so there is nothing to glide and the selection changes within the
    // call.
    pager.select(QString("a"));
    EXPECT_EQ(pager.selectedId(), QString("a"));
    EXPECT_EQ(glides.count(), 0);
    EXPECT_FALSE(pager.animating());
}

} // namespace varnoq
