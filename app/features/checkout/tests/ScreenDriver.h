#pragma once

#include "QmlScene.h"
#include "SceneWaits.h"

#include <QDir>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace varnoq::testing {

// What a person does with a scene: clicks at an item's on-screen centre,
// types keys; and where the screenshots go. Each step returns once the
// window has drawn a frame after it.
inline QQuickItem* itemNamed(QmlScene& scene, const QString& name)
{
    return qobject_cast<QQuickItem*>(scene.find(name));
}

// Waits until the named item is shown and the window has come to rest
// (what opened it has finished moving in).
inline bool waitForShown(QmlScene& scene, const QString& name)
{
    return waitFor([&] {
               QQuickItem* item = itemNamed(scene, name);
               return item && item->isVisible();
           })
        && waitForStill(scene);
}

inline bool clickOn(QmlScene& scene, const QString& name)
{
    QQuickItem* item = itemNamed(scene, name);
    if (!item || !item->isVisible())
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(scene.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return waitForFrame(scene);
}

inline void pressKey(QmlScene& scene, Qt::Key key)
{
    QTest::keyClick(scene.window(), key);
    waitForFrame(scene);
}

inline void typeText(QmlScene& scene, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(scene.window(), c.toLatin1());
    waitForFrame(scene);
}

inline QString screenshot(QmlScene& scene, const QString& name)
{
    QDir().mkpath(QStringLiteral(VARNOQ_SCREENSHOT_DIR));
    const QString path = QStringLiteral(VARNOQ_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    scene.grab().save(path);
    return path;
}

inline const QList<QSize>& screenSizes()
{
    static const QList<QSize> sizes{QSize(1280, 720), QSize(400, 800)};
    return sizes;
}

inline QString sizeTag(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace varnoq::testing
