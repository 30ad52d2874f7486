/*
 * Gives UI tests the means to find, click, read and photograph items in a QML scene. The shown and
 * showsText helpers walk the item tree depth first from the window's content item and skip hidden
 * branches, while itemNamed does no visibility check of its own.
 */
#pragma once

#include "QmlScene.h"
#include "features/checkout/tests/SceneWaits.h"

#include <QDir>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace varnoq::testing {

inline QQuickItem* itemNamed(QmlScene& s, const QString& name)
{
    return qobject_cast<QQuickItem*>(s.find(name));
}

// The named item that is shown (visible in a visible window branch).
inline QQuickItem* shownItem(QQuickItem* root, const QString& name)
{
    // A hidden item ends the search of its whole branch, so a shown item of the same name
    // elsewhere can still be found.
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = shownItem(child, name))
            return found;
    }
    return nullptr;
}

inline QQuickItem* shown(QmlScene& s, const QString& name)
{
    return shownItem(s.window()->contentItem(), name);
}

inline void clickAt(QmlScene& s, QQuickItem* target)
{
    // A failed assertion leaves only this function; the calling test runs on, marked as failed.
    ASSERT_TRUE(target);
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(s.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

inline bool showsText(QQuickItem* item, const QString& text)
{
    if (!item || !item->isVisible())
        return false;
    // The whole text must match; part of a label is not enough.
    if (item->property("text").toString() == text)
        return true;
    for (QQuickItem* child : item->childItems()) {
        if (showsText(child, text))
            return true;
    }
    return false;
}

inline bool showsText(QmlScene& s, const QString& text)
{
    return showsText(s.window()->contentItem(), text);
}

// Writes the window to the area's screenshot folder.
inline void screenshot(QmlScene& s, const QString& name)
{
    QDir().mkpath(QStringLiteral(VARNOQ_SCREENSHOT_DIR));
    // Waits for movement to end, so the picture does not catch a half-finished transition.
    EXPECT_TRUE(waitForStill(s));
    const QImage image = s.grab();
    EXPECT_TRUE(image.save(QStringLiteral(VARNOQ_SCREENSHOT_DIR "/") + name + QStringLiteral(".png")));
}

inline const QSize kWide(1280, 720);
inline const QSize kPhone(400, 800);

} // namespace varnoq::testing
