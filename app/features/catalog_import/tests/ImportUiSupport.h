/*
 * Base for tests that run the import's sheets and pages in an offscreen QML window on top of the
 * store fixture. A test calls open first; it loads the scene and puts the sheet host on the
 * "caller" item, and the other helpers need both. The helpers find items by object name, poll
 * until the wanted state is reached and then let animations settle, so a test can read or click
 * right after them.
 */
#pragma once

#include "ImportTestSupport.h"
#include "ScreenDriver.h"
#include "StandIns.h"
#include "features/auth/QmlSheetHost.h"
#include "features/catalog_import/CatalogueImportFlow.h"

#include <QPointer>
#include <QQuickItem>

namespace varnoq::testing {

// The import over a real QML scene: the sheets and pages of the flow show
// through the application's sheet host in an offscreen window.
class ImportUiTest : public ImportStore {
protected:
    bool open(QSize size)
    {
        // The host hangs on an item of the old scene, so it goes before that scene is replaced.
        host.reset();
        scene = std::make_unique<QmlScene>();
        if (!scene->load(QStringLiteral("Rectangle { color: Theme.pageBackground\n"
                                        "  Item { objectName: \"caller\"; anchors.fill: parent } }"),
                size))
            return false;
        host = std::make_unique<QmlSheetHost>(itemNamed(*scene, "caller"));
        return true;
    }
    CatalogueImportFlow::Services services()
    {
        // The host is passed as a plain pointer, so services taken before another open must not be
        // used after it.
        return {
            .host = host.get(),
            .gate = gate,
            .system = _system,
            .dao = _dao,
            .foodAndBeverage = [] { return false; },
            .sync = sync,
            .picker = picker,
            .storeCategoryNames =
                [this] {
                    // Blocks until the database has answered. Inactive categories are included,
                    // and those added by addCategory share sort order 0, so they come by name.
                    auto f = _db.run([](Connection& c) {
                        QStringList names;
                        for (const SqlRow& row :
                            c.select(QStringLiteral("SELECT name FROM categories ORDER BY sort_order, name")))
                            names.append(row.text(u"name"));
                        return names;
                    });
                    f.waitForFinished();
                    return f.result();
                },
            .strings = importStrings(),
        };
    }
    // Waits until an item of that name is shown and its animations ended.
    QQuickItem* waitFor(const QString& name, int ms = 30000)
    {
        QQuickItem* item = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                // Looked up anew at each poll, because a sheet's items may not exist until some
                // time after the click that opens it. On a timeout the caller gets null.
                item = itemNamed(*scene, name);
                return item && item->isVisible() && item->window();
            },
            ms);
        (void)scene->waitForStill(ms);
        return item && item->isVisible() ? item : nullptr;
    }
    // Also true for an item that never existed, so a test should have seen the item before it
    // waits for it to go.
    bool gone(const QString& name, int ms = 30000)
    {
        const bool ok = QTest::qWaitFor(
            [&] {
                QQuickItem* item = itemNamed(*scene, name);
                return !item || !item->isVisible();
            },
            ms);
        return ok && scene->waitForStill(ms);
    }
    bool click(const QString& name)
    {
        if (!waitFor(name))
            return false;
        return clickOn(*scene, name);
    }
    // Empties the focused field and types the text.
    void retype(const QString& field, const QString& text)
    {
        clickOn(*scene, field);
        QTest::keyClick(scene->window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(scene->window(), Qt::Key_Delete);
        typeText(*scene, text);
    }
    QString textOf(const QString& name)
    {
        QQuickItem* item = itemNamed(*scene, name);
        // A missing item reads as empty text, so an expected empty text proves something only
        // after waitFor has found the item.
        return item ? item->property("text").toString() : QString();
    }
    // Pulls a sheet down by its handle and lets go quickly.
    void dragSheetAway()
    {
        QQuickItem* handle = waitFor("sheetHandle");
        ASSERT_TRUE(handle);
        const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        QTest::mousePress(scene->window(), Qt::LeftButton, Qt::NoModifier, start);
        // Ten steps of 40 pixels, 8 ms apart: 400 pixels in 80 ms, and the release comes at the
        // last point without a rest.
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(scene->window(), start + QPoint(0, step * 40), 8);
        }
        QTest::mouseRelease(scene->window(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 400), 8);
        // The moves carry their own timestamps, so the fling's speed does not depend on the machine.
        const QPointer<QQuickItem> pulled = handle;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pulled || !pulled->isVisible() || !pulled->window(); }, 30000));
        ASSERT_TRUE(scene->waitForStill());
    }

    // Declared before the host so that it is destroyed after it, the same order that open keeps.
    std::unique_ptr<QmlScene> scene;
    std::unique_ptr<QmlSheetHost> host;
    std::shared_ptr<AnsweringGate> gate = std::make_shared<AnsweringGate>(true);
    std::shared_ptr<CountingTrigger> sync = std::make_shared<CountingTrigger>();
    std::shared_ptr<StandInPicker> picker = std::make_shared<StandInPicker>();
};

} // namespace varnoq::testing
