// The newcomer's walk through the whole application in the demo store, by
// mouse and keys through the real QML: a product made with the wizard and
// saved, goods received, the catalogue's and the checkout's sheets opened and
// closed, a past sale's receipt. Run under the sanitizers, the repeated road
// finds surfaces that a layout still reads after they are gone.
#include "ShellFixture.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::shelltest;

namespace {

bool shown(AppUnderTest& app, const QString& name)
{
    return waitUntil([&] { return app.find(name) != nullptr; }, 30000);
}

bool gone(AppUnderTest& app, const QString& name)
{
    return waitUntil([&] { return app.find(name) == nullptr; }, 30000);
}

// Whether the item's centre lies inside the window (a sheet may still be
// rising into view).
bool reachable(AppUnderTest& app, const QString& name)
{
    QQuickItem* item = app.find(name);
    if (!item)
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    return QRectF(QPointF(0, 0), app.view->size()).contains(centre);
}

void clickOn(AppUnderTest& app, const QString& name)
{
    ASSERT_TRUE(waitUntil([&] { return reachable(app, name); }, 30000)) << name.toStdString();
    app.click(app.find(name));
}

void type(AppUnderTest& app, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(app.view.get(), c.toLatin1());
}

void press(AppUnderTest& app, Qt::Key key)
{
    QTest::keyClick(app.view.get(), key);
}

} // namespace

TEST(AppWalkTest, APastSaleShowsItsReceiptPromptly)
{
    for (const QSize size : {QSize(1280, 720), QSize(400, 800)}) {
        AppUnderTest app(size);
        app.start();
        enterDemo(app);
        clickOn(app, size.width() >= 1024 ? QStringLiteral("railRow2") : QStringLiteral("navSlot2"));
        clickOn(app, QStringLiteral("historySale0"));
        clickOn(app, QStringLiteral("saleReceiptButton"));
        // The receipt is on its paper, and the print action is offered.
        EXPECT_TRUE(shown(app, QStringLiteral("receiptPaper"))) << size.width();
        EXPECT_TRUE(shown(app, QStringLiteral("receiptSetupPrinter"))) << size.width();
        app.screenshot(QStringLiteral("walk-receipt"));
    }
}
