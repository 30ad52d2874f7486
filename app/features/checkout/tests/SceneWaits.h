#pragma once

#include "QmlScene.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <utility>
#include <vector>

namespace varnoq::testing {

// How long a scene test waits at most for something it expects: far beyond
// what it takes, so that a small or busy machine still passes. A wait ends
// as soon as its condition holds.
inline constexpr int kSceneWaitMs = 30000;

// Lets the event loop run until `done()` holds (true) or the bound passed.
template <typename Condition>
bool waitFor(Condition&& done, int ms = kSceneWaitMs)
{
    return QTest::qWaitFor(std::forward<Condition>(done), ms);
}

// Lets the window polish its items and draw one frame of what it holds now:
// the events sent so far, their bindings and layouts have run.
inline bool waitForFrame(QQuickWindow* window)
{
    QCoreApplication::processEvents();
    if (!QQuickTest::qWaitForPolish(window, kSceneWaitMs))
        return false;
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    return QTest::qWaitFor([&] { return swapped.count() > 0; }, kSceneWaitMs);
}

inline bool waitForFrame(QmlScene& scene)
{
    return waitForFrame(scene.window());
}

namespace detail {

// Where every shown item stands in the window, how big, how opaque.
inline void collectPlaces(QQuickItem* item, std::vector<qreal>& out)
{
    if (!item->isVisible())
        return;
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    out.insert(out.end(), {r.x(), r.y(), r.width(), r.height(), item->opacity(), item->scale()});
    for (QQuickItem* child : item->childItems())
        collectPlaces(child, out);
}

// Whether an animation or transition declared in the tree still runs (one
// that repeats for ever, like a loading pulse, does not count: it never ends).
inline bool animating(const QObject* tree)
{
    if (!tree)
        return false;
    for (const QObject* o : tree->findChildren<QObject*>()) {
        const bool animation = o->inherits("QQuickAbstractAnimation");
        if (!animation && !o->inherits("QQuickTransition"))
            continue;
        if (animation && o->parent() && o->parent()->inherits("QQuickAnimationGroup"))
            continue;
        if (animation && o->property("loops").toInt() < 0)
            continue;
        if (o->property("running").toBool())
            return true;
    }
    return false;
}

} // namespace detail

// Waits until nothing under `root` moves any more: no animation or
// transition of `trees` runs, and two frames in a row show every item under
// `root` at the same place, size, opacity and scale (transitions, popups
// opening, lists scrolling have come to rest).
inline bool waitForStill(QQuickWindow* window, QQuickItem* root, std::vector<const QObject*> trees = {},
                         int ms = kSceneWaitMs)
{
    trees.push_back(window);
    std::vector<qreal> before;
    bool first = true;
    return QTest::qWaitFor(
        [&] {
            if (!waitForFrame(window))
                return false;
            for (const QObject* tree : trees) {
                if (detail::animating(tree)) {
                    first = true;
                    return false;
                }
            }
            std::vector<qreal> now;
            detail::collectPlaces(root, now);
            const bool still = !first && now == before;
            first = false;
            before = std::move(now);
            return still;
        },
        ms);
}

inline bool waitForStill(QmlScene& scene, QQuickItem* root = nullptr)
{
    return waitForStill(scene.window(), root ? root : scene.window()->contentItem(), {scene.root()});
}

} // namespace varnoq::testing
