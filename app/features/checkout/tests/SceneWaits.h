#pragma once

#include "QmlScene.h"
#include "features/shell/tests/AnimationWatch.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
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

// Lets the scene's window draw one frame of what it holds now (the
// window-wide wait is the shell fixture's).
inline bool waitForFrame(QmlScene& scene)
{
    return waitForFrame(scene.window());
}

namespace detail {

struct Place {
    const QQuickItem* item;
    qreal values[6];
    bool operator==(const Place& other) const
    {
        return item == other.item && std::equal(std::begin(values), std::end(values), std::begin(other.values));
    }
};

// Where every shown item stands in the window, how big, how opaque.
inline void collectPlaces(QQuickItem* item, std::vector<Place>& out)
{
    if (!item->isVisible())
        return;
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    out.push_back({item, {r.x(), r.y(), r.width(), r.height(), item->opacity(), item->scale()}});
    for (QQuickItem* child : item->childItems())
        collectPlaces(child, out);
}

// An animation declared in the tree that still runs (one that repeats for
// ever, like a loading pulse, does not count: it never ends). Transitions
// are not asked (a list view's may stay marked running after its rows have
// gone); what they move shows in the items' places.
inline const QObject* runningAnimation(const QObject* tree)
{
    if (!tree)
        return nullptr;
    for (const QObject* o : tree->findChildren<QObject*>()) {
        if (!o->inherits("QQuickAbstractAnimation"))
            continue;
        if (o->parent() && (o->parent()->inherits("QQuickAnimationGroup") || o->parent()->inherits("QQuickTransition")))
            continue;
        if (o->property("loops").toInt() < 0)
            continue;
        if (o->property("running").toBool())
            return o;
    }
    return nullptr;
}

inline QString describe(const QObject* o)
{
    QString text;
    for (; o; o = o->parent()) {
        text += QString::fromLatin1(o->metaObject()->className());
        if (!o->objectName().isEmpty())
            text += QLatin1Char('"') + o->objectName() + QLatin1Char('"');
        text += QStringLiteral(" < ");
    }
    return text;
}

} // namespace detail

// Waits until nothing under `root` moves any more: no animation of `trees`
// runs, and two frames in a row show every item under
// `root` at the same place, size, opacity and scale (transitions, popups
// opening, lists scrolling have come to rest). When it gives up it says
// what still moved.
inline bool waitForStill(QQuickWindow* window, QQuickItem* root, std::vector<const QObject*> trees = {},
                         int ms = kSceneWaitMs)
{
    trees.push_back(window);
    std::vector<detail::Place> before;
    const QObject* running = nullptr;
    QString moved;
    bool first = true;
    const bool still = QTest::qWaitFor(
        [&] {
            if (!waitForFrame(window))
                return false;
            running = nullptr;
            for (const QObject* tree : trees) {
                if ((running = detail::runningAnimation(tree)) != nullptr) {
                    first = true;
                    return false;
                }
            }
            std::vector<detail::Place> now;
            detail::collectPlaces(root, now);
            const bool same = !first && now == before;
            if (!first && !same) {
                moved.clear();
                for (std::size_t i = 0; i < now.size() && i < before.size(); ++i) {
                    if (!(now[i] == before[i])) {
                        moved = detail::describe(now[i].item);
                        break;
                    }
                }
            }
            first = false;
            before = std::move(now);
            return same;
        },
        ms);
    if (!still) {
        ADD_FAILURE() << "the window did not come to rest: "
                      << (running ? "running " + detail::describe(running).toStdString()
                                  : "moved " + moved.toStdString());
    }
    return still;
}

inline bool waitForStill(QmlScene& scene, QQuickItem* root = nullptr)
{
    return waitForStill(scene.window(), root ? root : scene.window()->contentItem(), {scene.root()});
}

} // namespace varnoq::testing
