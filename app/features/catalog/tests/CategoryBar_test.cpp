/*
 * Loads a real QML scene holding the chip bar and the page view, drives it with synthetic mouse
 * and wheel events, and checks selection and on-screen geometry. Both QML items share one pager: a
 * click or swipe changes its selection, its changed signal makes BarScene recompute the chip
 * state, and the bar redraws from that state. Animations run in real time, so the tests wait for
 * stillness or for a condition before they measure. Each test asserts that the scene loaded before
 * it looks up items by object name.
 */
#include "QmlScene.h"

#include "features/catalog/CategoryBarState.h"
#include "features/catalog/CategoryPager.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QDir>
#include <QQmlContext>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace varnoq::testing {

namespace {

CategoryRow category(const QString& id, const QString& name, qint64 order)
{
    CategoryRow row;
    row.id = id;
    row.name = name;
    row.sortOrder = order;
    row.active = true;
    return row;
}

// The names chipState and pages are not declared here; they resolve through the context properties
// that BarScene sets. The object names are what the tests search for, so renaming one makes the
// lookup return null.
const char* kScene = "import \"qrc:/varnoq/features/catalog/qml\"\n"
                     "Rectangle { color: Theme.colors.surface\n"
                     "  Column { anchors.fill: parent\n"
                     "    CategoryBar { id: bar; objectName: 'chipBar'; width: parent.width; barState: chipState; pager: pages }\n"
                     "    CategoryPages { objectName: 'pages'; width: parent.width; height: parent.height - bar.height;\n"
                     "      pager: pages\n"
                     "      page: Component { Rectangle { property var pageId; property int pageIndex; color: ['#fde','#def','#efd','#ffd','#dff','#fdf'][pageIndex % 6];\n"
                     "        Text { anchors.centerIn: parent; text: pageId === '' ? 'Lainnya' : (pageId ? pageId : 'Semua') } } } } } }";

// Member order matters: scene is declared after pager and state, so it is destroyed first, while
// the two objects its QML still refers to are alive.
struct BarScene {
    explicit BarScene(QSize size) : state(lookupAppLocalizations(QStringLiteral("id")))
    {
        categories = {category("c1", "Minuman", 1), category("c2", "Makanan berat", 2),
                      category("c3", "Camilan", 3), category("c4", "Kopi susu gula aren", 4),
                      category("c5", "Roti", 5)};
        // Syncing happens before the connection exists, so the chip state is filled by the
        // explicit refresh below and not by the signal.
        pager.sync(categories);
        QObject::connect(&pager, &CategoryPager::changed, [this] { refresh(); });
        refresh();
        // Both context properties must be set before the load, because the bindings in the scene
        // read them as it is created.
        scene.engine().rootContext()->setContextProperty(QStringLiteral("chipState"), &state);
        scene.engine().rootContext()->setContextProperty(QStringLiteral("pages"), &pager);
        // The wait runs after a successful load; loaded stays false if either step fails.
        loaded = scene.load(QString::fromLatin1(kScene), size) && scene.waitForStill();
    }
    // Uses the same rows the pager was synced with, so chips and pages describe the same
    // categories.
    void refresh() { state.update(categories, pager.selectedId(), 2); }
    QQuickItem* chip(const QString& label) const
    {
        // Looks up by visible label, not by category id. A missing chip gives null, which callers
        // assert on.
        return qobject_cast<QQuickItem*>(scene.find(QStringLiteral("categoryChip_") + label));
    }
    void click(QQuickItem* item)
    {
        // The mouse event needs window coordinates, so the item's centre is mapped to the scene
        // first. Waiting afterwards lets callers read a settled selection.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(scene.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        EXPECT_TRUE(scene.waitForStill());
    }

    std::vector<CategoryRow> categories;
    CategoryPager pager;
    CategoryBarState state;
    QmlScene scene;
    bool loaded = false;
};

void save(QmlScene& scene, const QString& name)
{
    QDir().mkpath(QStringLiteral(VARNOQ_SCREENSHOT_DIR));
    scene.grab().save(QStringLiteral(VARNOQ_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
}

QRectF sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// What of an item is drawn: its rectangle cut by every clipping ancestor.
QRectF drawnRect(QQuickItem* item)
{
    // Starts from the full rectangle and shrinks it at each clipping ancestor. A chip spanning x
    // 300 to 380 inside a row clipped at 360 ends up as 300 to 360; one starting at 380 ends up
    // empty.
    QRectF drawn = sceneRect(item);
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip())
            drawn = drawn.intersected(sceneRect(up));
    }
    return drawn;
}

} // namespace

TEST(CategoryBarTest, NoChipIsDrawnUnderAScrollArrow)
{
    BarScene s(QSize(400, 800));
    ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
    auto* right = qobject_cast<QQuickItem*>(s.scene.find(QStringLiteral("categoryRight")));
    auto* left = qobject_cast<QQuickItem*>(s.scene.find(QStringLiteral("categoryLeft")));
    ASSERT_TRUE(right && left);
    // An ASSERT inside this lambda returns from the lambda and not from the test, so the code
    // after a failed check still runs.
    const auto check = [&](const char* when) {
        int drawnChips = 0;
        for (const CategoryRow& row : s.categories) {
            QQuickItem* chip = s.chip(row.name);
            ASSERT_TRUE(chip);
            const QRectF drawn = drawnRect(chip);
            // A chip scrolled fully out of the row has an empty drawn rectangle and cannot lie
            // under an arrow.
            if (drawn.isEmpty())
                continue;
            ++drawnChips;
            for (QQuickItem* arrow : {left, right}) {
                if (arrow->isVisible())
                    EXPECT_FALSE(drawn.intersects(sceneRect(arrow))) << when << ": " << row.name.toStdString();
            }
        }
        // Without this count the check would pass when no chip is drawn.
        EXPECT_GT(drawnChips, 0) << when;
    };
    QTRY_VERIFY_WITH_TIMEOUT(right->isVisible(), 30000);
    check("at the start");
    // A click on the right arrow steps the row; both arrows show.
    const QPointF centre = right->mapToScene(QPointF(right->width() / 2, right->height() / 2));
    QTest::mouseClick(s.scene.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QTRY_VERIFY_WITH_TIMEOUT(left->isVisible(), 30000);
    QObject* bar = s.scene.find(QStringLiteral("chipBar"));
    ASSERT_TRUE(bar);
    // The left arrow can show while the row is still moving, so chip positions are compared once
    // the glide has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!bar->property("gliding").toBool(), 30000);
    check("after a step");
    save(s.scene, QStringLiteral("category_bar_step_400x800"));
}

TEST(CategoryBarTest, AChipClickGlidesToItsPageAndASwipeSelectsTheNextChip)
{
    BarScene s(QSize(1280, 720));
    ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
    QQuickItem* camilan = s.chip(QStringLiteral("Camilan"));
    ASSERT_TRUE(camilan);
    ASSERT_TRUE(s.chip(QStringLiteral("Lainnya"))) << "uncategorised products bring the Lainnya chip";
    s.click(camilan);
    EXPECT_EQ(s.pager.selectedId(), QString("c3"));
    auto* pages = qobject_cast<QQuickItem*>(s.scene.find(QStringLiteral("pages")));
    ASSERT_TRUE(pages);
    // Camilan is page 3, after Semua, Minuman and Makanan berat, so the view must sit three page
    // widths in. Subtracting originX keeps the test correct if the view shifts its content origin;
    // one pixel is left for rounding.
    EXPECT_NEAR(pages->property("contentX").toReal() - pages->property("originX").toReal(), 3 * pages->width(), 1);
    save(s.scene, QStringLiteral("category_bar_1280x720"));

    // A swipe to the left, as a finger would.
    const QPoint from = pages->mapToScene(QPointF(pages->width() * 0.8, pages->height() / 2)).toPoint();
    // The drag covers 12 moves of 60 pixels, 720 in total, and the release repeats that last
    // position. On a page 1280 wide it runs from x 1024 to 304, more than half a page.
    QTest::mousePress(s.scene.window(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 12; ++step) {
        QTest::mouseMove(s.scene.window(), from - QPoint(step * 60, 0), 10);
    }
    // The moves carry their own timestamps: the swipe's speed does not depend on the machine.
    QTest::mouseRelease(s.scene.window(), Qt::LeftButton, Qt::NoModifier, from - QPoint(720, 0), 10);
    (void)QTest::qWaitFor([&] { return s.pager.selectedId() == QString("c4"); }, 30000);
    // The result of the wait above is dropped on purpose: the expectation below then reports the
    // id actually selected.
    EXPECT_TRUE(s.scene.waitForStill());
    EXPECT_EQ(s.pager.selectedId(), QString("c4"));
}

TEST(CategoryBarTest, NarrowRowScrollsWithArrowsWheelAndKeepsTheChosenChipInView)
{
    BarScene s(QSize(400, 800));
    ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
    auto* row = qobject_cast<QQuickItem*>(s.scene.find(QStringLiteral("categoryChips")));
    ASSERT_TRUE(row);
    auto* right = qobject_cast<QQuickItem*>(s.scene.find(QStringLiteral("categoryRight")));
    auto* left = qobject_cast<QQuickItem*>(s.scene.find(QStringLiteral("categoryLeft")));
    ASSERT_TRUE(right && left);
    EXPECT_TRUE(right->isVisible());
    EXPECT_FALSE(left->isVisible());
    save(s.scene, QStringLiteral("category_bar_400x800"));

    // A vertical wheel turn over the row moves it sideways.
    const QPointF centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
    const qreal before = row->property("contentX").toReal();
    // One notch down: an angle delta of -120 with a pixel delta of -60, both vertical, so a
    // sideways move can come only from the row translating it.
    QWheelEvent wheel(centre, s.scene.window()->mapToGlobal(centre.toPoint()), QPoint(0, -60), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(s.scene.window(), &wheel);
    (void)QTest::qWaitFor([&] { return row->property("contentX").toReal() > before && left->isVisible(); }, 30000);
    EXPECT_GT(row->property("contentX").toReal(), before);
    EXPECT_TRUE(left->isVisible());

    // Swiping the pages to the last one brings its chip into view.
    s.pager.attachView(true);
    s.pager.select(QString(""));
    ASSERT_TRUE(s.scene.waitForStill());
    QQuickItem* other = s.chip(QStringLiteral("Lainnya"));
    ASSERT_TRUE(other);
    // Mapping into the row gives a position within its visible box, not within its scrolled
    // content. The chip is in view when its left edge is at least 0 and its right edge is within
    // the row's width, give or take a pixel.
    const QPointF at = other->mapToItem(row, QPointF(0, 0));
    EXPECT_GE(at.x(), 0);
    EXPECT_LE(at.x() + other->width(), row->width() + 1);
}

} // namespace varnoq::testing
