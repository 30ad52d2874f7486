/*
 * Drives the real summary QML in a window over a store with sales, to take screenshots and to
 * check that taps, drags and data changes reach the controller and the screen. The fixture takes
 * its data helpers from SummaryStore and adds a controller and a QmlScene, which open() creates
 * together and close() takes down. A test fills the store, opens the window, acts by item name,
 * then waits for the controller to settle and the window to be still before it looks, because
 * loads and animations finish later. Tests that loop over window sizes share one store, so changes
 * to it must be undone before the next size.
 */
#include "SummaryStore.h"

#include "container/Providers.h"
#include "core/BusinessMode.h"
#include "features/checkout/tests/ScreenDriver.h"
#include "features/summary/SummaryScreens.h"

#include <QQmlContext>
#include <QQuickItem>

namespace varnoq::testing {

namespace {

// The name summary isn't defined in this text. It is the context property that open() sets, so it
// must be set before the scene is loaded.
const char* kScene = "import \"qrc:/varnoq/features/summary/qml\"\n"
                     "Rectangle { color: Theme.pageBackground\n"
                     "  SummaryView { anchors.fill: parent; page: summary } }";

class SummaryScreenTest : public SummaryStore {
protected:
    // The types have to be registered before a scene that imports them is loaded, and the
    // constructor runs ahead of any open().
    SummaryScreenTest() { registerSummaryQmlTypes(); }

    // Eight best sellers over today, on top of the two periods.
    void fillBusyDay()
    {
        fillTwoPeriods();
        // Product i sells i units at 15000 + 1000 * i, so the quantities differ and give the best
        // sellers a clear order. The remainders of i vary the hour, the payment, the person and
        // the order type: i = 1 is one unit for 16000 at 08:10, paid in cash to Ani, dine_in.
        for (int i = 1; i <= 6; ++i) {
            const QString id = QStringLiteral("menu%1").arg(i);
            addProduct(id, QStringLiteral("Nasi goreng spesial %1").arg(i), 15000 + i * 1000, 9000);
            sell(local(2024, 3, 15, 7 + i % 3, 10 * i), {CartLine(id, QStringLiteral("Menu %1").arg(i), 15000 + i * 1000, i)},
                 i % 2 ? QStringLiteral("cash") : QStringLiteral("qris"), 0, i % 2 ? QStringLiteral("Ani") : QStringLiteral("Budi"),
                 i % 3 ? QStringLiteral("dine_in") : QStringLiteral("takeaway"));
        }
    }

    // The screen over a controller of this store in a window of `size`.
    bool open(QSize size)
    {
        // setContextProperty doesn't take ownership, so the controller must outlive the scene. A
        // second open() without close() would replace the controller while the old scene still
        // points to it.
        _controller = makeController();
        _scene = std::make_unique<QmlScene>();
        _scene->engine().rootContext()->setContextProperty(QStringLiteral("summary"), _controller.get());
        if (!_scene->load(QString::fromLatin1(kScene), size))
            return false;
        return waitForStill(*_scene);
    }
    // The scene goes first, since its bindings read the controller until they are gone.
    void close()
    {
        _scene.reset();
        _controller.reset();
    }
    void shoot(const QString& name, QSize size) { screenshot(*_scene, QStringLiteral("summary-") + name + QStringLiteral("-") + sizeTag(size)); }
    // Scrolls every list around the item so that it stands in the window,
    // then clicks its centre.
    bool tap(const QString& name)
    {
        QQuickItem* item = itemNamed(*_scene, name);
        if (!item)
            return false;
        // Goes from the innermost list outwards. The position is mapped into a list's content
        // after the inner ones have moved, so an outer list scrolls to where the item stands by
        // then.
        for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
            if (!p->inherits("QQuickFlickable"))
                continue;
            QQuickItem* content = p->property("contentItem").value<QQuickItem*>();
            const QPointF at = item->mapToItem(content, QPointF(item->width() / 2, item->height() / 2));
            // Content shorter than its view would give a negative limit, and qBound needs its
            // minimum to be no larger than its maximum.
            const double maxY = qMax(0.0, p->property("contentHeight").toDouble() - p->height());
            const double maxX = qMax(0.0, p->property("contentWidth").toDouble() - p->width());
            // Puts the item's centre in the middle of the view as far as the ends allow. With a
            // centre at 900, a view of 600 and content of 1000, it asks for 600 and gets 400.
            p->setProperty("contentY", qBound(0.0, at.y() - p->height() / 2, maxY));
            p->setProperty("contentX", qBound(0.0, at.x() - p->width() / 2, maxX));
        }
        waitForStill(*_scene);
        return clickOn(*_scene, name);
    }
    void dragDown(const QString& name, int distance)
    {
        QQuickItem* item = itemNamed(*_scene, name);
        // In a helper this assertion leaves only dragDown(), not the test that called it.
        ASSERT_NE(item, nullptr);
        const QPoint start = item->mapToScene(QPointF(item->width() / 2, 40)).toPoint();
        QTest::mousePress(_scene->window(), Qt::LeftButton, Qt::NoModifier, start);
        // The pull is sent as twelve moves 16 ms apart, so it arrives as a drag and not as one
        // jump. Multiplying before dividing makes the last step land on the full distance: 220 *
        // 12 / 12 is 220, whereas 220 / 12 * 12 would be 216.
        for (int step = 1; step <= 12; ++step)
            QTest::mouseMove(_scene->window(), start + QPoint(0, distance * step / 12), 16);
        QTest::mouseRelease(_scene->window(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, distance), 16);
        // The list springs back once it has let go; the pull has done its work by then.
        waitFor([&] { return !item->property("moving").toBool(); });
    }

    // Waits until the named item has gone from view and the window is at rest.
    bool waitGone(const QString& name)
    {
        // The item is looked up again at each check because closing may destroy it, and a kept
        // pointer would then dangle. Hidden and destroyed both count as gone.
        return waitFor([&] {
                   QQuickItem* item = itemNamed(*_scene, name);
                   return !item || !item->isVisible();
               })
            && waitForStill(*_scene);
    }

    // Declared before the scene, so that the scene is destroyed first even when a test ends
    // without close().
    std::unique_ptr<SummaryController> _controller;
    std::unique_ptr<QmlScene> _scene;
};

} // namespace

TEST_F(SummaryScreenTest, ScreenshotsOfEachState)
{
    fillBusyDay();
    // Each size gets a new controller and window but the same database and container. The mode,
    // the profit right and the table names are therefore put back before the loop goes round.
    for (const QSize size : screenSizes()) {
        ASSERT_TRUE(open(size)) << _scene->errors().toStdString();
        shoot(QStringLiteral("today"), size);

        _controller->selectRange(int(SalesRange::last30));
        ASSERT_TRUE(settled(*_controller));
        _controller->setCompare(true);
        waitForShown(*_scene, QStringLiteral("comparePainter"));
        shoot(QStringLiteral("last30-compare"), size);

        QQuickItem* list = itemNamed(*_scene, QStringLiteral("summaryList"));
        ASSERT_NE(list, nullptr);
        // The jump far past the end comes first because a list may know its full height only once
        // its lower items are laid out. The exact bottom is then worked out from the height read
        // afterwards.
        list->setProperty("contentY", 100000);
        waitForStill(*_scene);
        list->setProperty("contentY", qMax(0.0, list->property("contentHeight").toDouble() - list->height()));
        waitForStill(*_scene);
        shoot(QStringLiteral("last30-bottom"), size);
        list->setProperty("contentY", 0);

        ASSERT_TRUE(tap(QStringLiteral("monthChip")));
        waitForShown(*_scene, QStringLiteral("sheetYear"));
        shoot(QStringLiteral("month-sheet"), size);
        // A click near the corner, outside the sheet, closes it. The wait keeps the fading sheet
        // out of the next picture and out of the way of the next tap.
        QTest::mouseClick(_scene->window(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
        waitGone(QStringLiteral("sheetYear"));

        _controller->selectRange(int(SalesRange::today));
        ASSERT_TRUE(settled(*_controller));
        ASSERT_TRUE(tap(QStringLiteral("topSeeAll")));
        waitForShown(*_scene, QStringLiteral("topProductsSheet"));
        shoot(QStringLiteral("top-sheet"), size);
        QTest::mouseClick(_scene->window(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
        waitGone(QStringLiteral("topProductsSheet"));

        list->setProperty("contentY", 0);
        _container.set(businessModeProvider, BusinessMode::fnb);
        settled(*_controller);
        waitForStill(*_scene);
        shoot(QStringLiteral("fnb"), size);
        _container.set(businessModeProvider, BusinessMode::retail);

        _container.set(canViewProfitProvider, false);
        settled(*_controller);
        waitForStill(*_scene);
        shoot(QStringLiteral("cashier"), size);
        _container.set(canViewProfitProvider, true);

        // Renaming the table makes queries on the sale lines fail while those on sales still work,
        // which gives the state with the main figures present and the details in error. Renaming
        // sales as well, further down, brings up the error of the whole screen.
        execute(QStringLiteral("ALTER TABLE sale_items RENAME TO sale_items_away"));
        _controller->reload();
        ASSERT_TRUE(settled(*_controller));
        waitForStill(*_scene);
        shoot(QStringLiteral("detail-error"), size);
        execute(QStringLiteral("ALTER TABLE sales RENAME TO sales_away"));
        _controller->reload();
        ASSERT_TRUE(settled(*_controller));
        waitForStill(*_scene);
        shoot(QStringLiteral("error"), size);
        execute(QStringLiteral("ALTER TABLE sales_away RENAME TO sales"));
        execute(QStringLiteral("ALTER TABLE sale_items_away RENAME TO sale_items"));
        close();
    }
}

TEST_F(SummaryScreenTest, ScreenshotsOfAnEmptyStore)
{
    // No sales are added in this test, so the pictures show the screen without figures.
    for (const QSize size : screenSizes()) {
        ASSERT_TRUE(open(size)) << _scene->errors().toStdString();
        shoot(QStringLiteral("empty"), size);
        close();
    }
}

TEST_F(SummaryScreenTest, APersonSwitchesPeriodsPicksAMonthComparesAndRefreshes)
{
    fillBusyDay();
    // The size is fixed because the click that closes the sheet at the end uses window
    // coordinates.
    ASSERT_TRUE(open(QSize(1280, 720))) << _scene->errors().toStdString();

    ASSERT_TRUE(tap(QStringLiteral("rangeChip1")));
    ASSERT_TRUE(settled(*_controller));
    EXPECT_EQ(_controller->shown().range, SalesRange::yesterday);

    ASSERT_TRUE(tap(QStringLiteral("monthChip")));
    waitForShown(*_scene, QStringLiteral("nextYear"));
    ASSERT_TRUE(itemNamed(*_scene, QStringLiteral("nextYear")));
    // The sheet opens on the current year, so there is no later one to go to until previousYear
    // has been tapped.
    EXPECT_FALSE(itemNamed(*_scene, QStringLiteral("nextYear"))->isEnabled());
    ASSERT_TRUE(tap(QStringLiteral("previousYear")));
    EXPECT_EQ(itemNamed(*_scene, QStringLiteral("sheetYear"))->property("text").toString(), QStringLiteral("2023"));
    ASSERT_TRUE(tap(QStringLiteral("nextYear")));
    // April of this year lies ahead: tapping it does nothing.
    ASSERT_TRUE(tap(QStringLiteral("monthCell4")));
    EXPECT_FALSE(_controller->monthChosen());
    // This tap works because the one on April left the sheet open as well as the choice unchanged.
    ASSERT_TRUE(tap(QStringLiteral("monthCell2")));
    waitFor([&] { return _controller->monthChosen(); });
    ASSERT_TRUE(settled(*_controller));
    ASSERT_TRUE(_controller->month().has_value());
    EXPECT_EQ(_controller->month()->date(), QDate(2024, 2, 1));
    EXPECT_EQ(_controller->periodLabel(), QStringLiteral("Feb 2024"));

    // Tapping a range chip also drops the chosen month; otherwise the month would go on overriding
    // the range.
    ASSERT_TRUE(tap(QStringLiteral("rangeChip0")));
    ASSERT_TRUE(settled(*_controller));
    EXPECT_FALSE(_controller->monthChosen());

    ASSERT_TRUE(tap(QStringLiteral("compareChip")));
    EXPECT_TRUE(_controller->compare());
    waitForShown(*_scene, QStringLiteral("comparePainter"));
    EXPECT_TRUE(itemNamed(*_scene, QStringLiteral("comparePainter"))->isVisible());
    ASSERT_TRUE(tap(QStringLiteral("compareChip")));
    EXPECT_FALSE(_controller->compare());

    // Read before the pull, so that the check below shows exactly one reload: none would mean that
    // the pull was missed, two that it fired twice.
    const int seq = _controller->loadSeq();
    dragDown(QStringLiteral("summaryList"), 220);
    ASSERT_TRUE(settled(*_controller));
    EXPECT_EQ(_controller->loadSeq(), seq + 1);

    ASSERT_TRUE(tap(QStringLiteral("topSeeAll")));
    waitForShown(*_scene, QStringLiteral("topProductsSheet"));
    QQuickItem* sheet = itemNamed(*_scene, QStringLiteral("topProductsSheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    // A tap on the dimmed barrier beside the pane closes it.
    QTest::mouseClick(_scene->window(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 400));
    // Waits for the item to be destroyed, which is stricter than waitGone(). The pointer in sheet
    // is no longer valid after this, so the check looks the name up again.
    waitFor([&] { return itemNamed(*_scene, QStringLiteral("topProductsSheet")) == nullptr; });
    EXPECT_EQ(itemNamed(*_scene, QStringLiteral("topProductsSheet")), nullptr);
}

TEST_F(SummaryScreenTest, PaintersAndBarsStayStillWhenTheirInputsDoNotChange)
{
    fillBusyDay();
    ASSERT_TRUE(open(QSize(1280, 720))) << _scene->errors().toStdString();
    QQuickItem* grid = itemNamed(*_scene, QStringLiteral("gridPainter"));
    QQuickItem* bar = itemNamed(*_scene, QStringLiteral("bar9"));
    ASSERT_TRUE(grid && bar);
    waitForStill(*_scene);
    // Both counters are read once the opening animation is over, as the baseline for the later
    // comparisons. A change in either means work that the data did not call for.
    const int gridPaints = grid->property("paintCount").toInt();
    const int moves = bar->property("moves").toInt();
    EXPECT_GE(gridPaints, 1);
    EXPECT_EQ(moves, 1); // grown once when first shown

    // Other panels change; the chart's inputs stay the same.
    _container.set(canViewProfitProvider, false);
    _controller->reload();
    ASSERT_TRUE(settled(*_controller));
    _container.set(canViewProfitProvider, true);
    settled(*_controller);
    waitForStill(*_scene);
    EXPECT_EQ(grid->property("paintCount").toInt(), gridPaints);
    EXPECT_EQ(bar->property("moves").toInt(), moves);

    // A new sale in that hour moves that bar once.
    sell(local(2024, 3, 15, 9, 58), {CartLine(QStringLiteral("roti"), QStringLiteral("Roti"), 5000, 1)});
    // The filled day has eight sales, six of them from the loop in fillBusyDay(), so nine means
    // that the new one has arrived. The long timeout leaves room for the store to report the
    // change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return _controller->rangeSales()->count == 9; }, 30000));
    ASSERT_TRUE(settled(*_controller));
    // The controller can be settled before the bar has started to move. Waiting for stillness
    // alone could end too early, so the first move is awaited and the total checked afterwards.
    waitFor([&] { return bar->property("moves").toInt() > moves; });
    waitForStill(*_scene);
    EXPECT_EQ(bar->property("moves").toInt(), moves + 1);

    _controller->setCompare(true);
    waitForShown(*_scene, QStringLiteral("comparePainter"));
    QQuickItem* painter = itemNamed(*_scene, QStringLiteral("comparePainter"));
    ASSERT_NE(painter, nullptr);
    const int paints = painter->property("paintCount").toInt();
    EXPECT_GE(paints, 1);
    // Hiding the profit changes other panels but neither series of the chart, so the comparison
    // must not be painted again.
    _container.set(canViewProfitProvider, false);
    settled(*_controller);
    waitForStill(*_scene);
    EXPECT_EQ(painter->property("paintCount").toInt(), paints);

    // With motion off a bar takes its height at once.
    _scene->setSingleton("Motion", "enabled", false);
    _controller->setCompare(false);
    sell(local(2024, 3, 15, 9, 59), {CartLine(QStringLiteral("roti"), QStringLiteral("Roti"), 5000, 1)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return _controller->rangeSales()->count == 10; }, 30000));
    ASSERT_TRUE(settled(*_controller));
    waitForStill(*_scene);
    // The counter stands still although the bar has a new height: it counts animated moves, not
    // changes of value.
    EXPECT_EQ(bar->property("moves").toInt(), moves + 1);
}

} // namespace varnoq::testing

namespace varnoq::testing {

namespace {

// The visible texts under an item that read exactly `text`.
int visibleTexts(QQuickItem* item, const QString& text)
{
    // A hidden item ends the search for its whole subtree. Otherwise its own match and those of
    // its visual children are added up; a text that merely contains the words doesn't count.
    if (!item || !item->isVisible())
        return 0;
    int found = item->inherits("QQuickText") && item->property("text").toString() == text ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        found += visibleTexts(child, text);
    return found;
}

} // namespace

// Sales stored before the amount bound (or pulled from a faulty peer) whose
// revenue, units and a best seller add up past 64 bits: the screen stands
// with those figures alone reading "Tidak terbaca".
TEST_F(SummaryScreenTest, FiguresPast64BitsReadUnreadableAloneOnTheScreen)
{
    // The count of 3 expected below is the coffee sale added next plus two from this call. The
    // coffee has ordinary amounts, to show that its own row stays readable beside the others.
    insertSalesPast64Bits();
    sell(local(2024, 3, 15, 9, 30), {CartLine(QStringLiteral("custom:2"), QStringLiteral("Kopi"), 3000, 2)},
         QStringLiteral("qris"), 0, QStringLiteral("Budi"));
    const QString unreadable = QStringLiteral("Tidak terbaca");
    for (const QSize size : screenSizes()) {
        ASSERT_TRUE(open(size)) << _scene->errors().toStdString();
        ASSERT_TRUE(settled(*_controller));
        ASSERT_TRUE(waitForStill(*_scene));
        EXPECT_FALSE(itemNamed(*_scene, QStringLiteral("summaryError"))->isVisible());
        QQuickItem* revenue = itemNamed(*_scene, QStringLiteral("revenueMetric"));
        ASSERT_NE(revenue, nullptr);
        // Exactly one, so the sum itself is unreadable while the other texts in that metric are
        // not.
        EXPECT_EQ(visibleTexts(revenue, unreadable), 1);
        // The count beside it stands.
        EXPECT_EQ(_controller->figures().value("revenue").toMap().value("count").toString(), QStringLiteral("3"));
        shoot(QStringLiteral("unreadable-sums"), size);
        // The best sellers and the staff: the old product's units and revenue
        // and Ani's total alone; the coffee stands.
        QQuickItem* all = _scene->window()->contentItem();
        // The search starts at the root of the window, so the match in the revenue metric is
        // counted here again.
        EXPECT_GE(visibleTexts(all, unreadable), 5);
        EXPECT_EQ(visibleTexts(all, QStringLiteral("2×")), 1);
        close();
    }
}

} // namespace varnoq::testing
