// The session layer of the real application: a cashier signs in on the
// session page with the keyboard, the shell opens, and ending the session
// locks the till again. Demo mode never locks.
#include "ShellFixture.h"

#include "core/PinVerifier.h"
#include "data/db/PosDao.h"
#include "features/auth/QmlSheetHost.h"
#include "features/session/AccessGateProvider.h"
#include "features/shell/HomeShellController.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::shelltest;

namespace {

HomeShellController* homeShell(AppUnderTest& app)
{
    return qobject_cast<HomeShellController*>(app.shell().homeShell());
}

bool shownOnScreen(QQuickItem* item)
{
    for (QQuickItem* i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() <= 0)
            return false;
    }
    return item != nullptr;
}

// The item with this name that is shown (the session page keeps a wide and
// a phone form).
QQuickItem* findShown(QQuickItem* item, const QString& objectName)
{
    if (!item)
        return nullptr;
    if (item->objectName() == objectName && shownOnScreen(item))
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findShown(child, objectName))
            return found;
    }
    return nullptr;
}

QString operatorName(AppUnderTest& app)
{
    const auto& op = app.container().read(activeOperatorProvider);
    return op.value && *op.value ? (*op.value)->name() : QString();
}

} // namespace

TEST(SessionLayerTest, ACashierSignsInWithThePinOnTheKeyboardAndEndingTheSessionLocksTheTill)
{
    for (const QSize size : {QSize(1280, 720), QSize(400, 800)}) {
        SCOPED_TRACE(size.width());
        AppUnderTest app(size);
        app.start();
        ASSERT_TRUE(app.waitForGate(QStringLiteral("onboarding")));
        const PosDao dao = app.container().read(daoProvider);
        // No cloud store yet: the owner's verifier has the empty salt.
        awaitFuture(dao.saveOwnerLock(QStringLiteral("Sari Wulandari"), pinVerifierOf(QString(), QStringLiteral("1234"))));
        const QString budi = awaitFuture(dao.saveStaff(std::nullopt, QStringLiteral("Budi Santoso"), true, QStringLiteral("4321")));
        awaitFuture(dao.writeMeta(QStringLiteral("onboarded"), QStringLiteral("1")));
        ASSERT_TRUE(app.waitForGate(QStringLiteral("home")));

        // The session page covers the shell.
        QQuickItem* row = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (row = findShown(app.view->contentItem(), "person-" + budi)) != nullptr; }));
        app.settle(800);
        EXPECT_TRUE(homeShell(app)->tillLocked());
        EXPECT_TRUE(homeShell(app)->sessionPageWanted());
        app.screenshot(QStringLiteral("session-locked"));

        // Budi's row at its centre, then his PIN typed on the keyboard.
        row = findShown(app.view->contentItem(), "person-" + budi);
        app.click(row);
        app.settle(300);
        ASSERT_NE(findShown(app.view->contentItem(), QStringLiteral("sessionPinPad")), nullptr);
        app.screenshot(QStringLiteral("session-pin"));
        for (Qt::Key key : {Qt::Key_4, Qt::Key_3, Qt::Key_2, Qt::Key_1})
            QTest::keyClick(app.view.get(), key);
        ASSERT_TRUE(waitUntil([&] { return !homeShell(app)->tillLocked(); }));
        EXPECT_EQ(operatorName(app), QStringLiteral("Budi Santoso"));
        EXPECT_FALSE(homeShell(app)->sessionPageWanted());
        // The page fades out and goes.
        EXPECT_TRUE(waitUntil([&] { return app.find(QStringLiteral("sessionScreen")) == nullptr; }));
        app.screenshot(QStringLiteral("session-open"));

        // Back to the session page: on wide windows through the face in the
        // rail, which flies into the page.
        if (size.width() >= 1000) {
            QQuickItem* face = findShown(app.view->contentItem(), QStringLiteral("session-rail-face"));
            ASSERT_NE(face, nullptr);
            app.click(face);
        } else {
            homeShell(app)->openSession();
        }
        QQuickItem* end = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (end = findShown(app.view->contentItem(), QStringLiteral("sessionEnd"))) != nullptr; }));
        // The face flies in and lands.
        EXPECT_TRUE(waitUntil([&] { return !app.container().read(sessionAvatarFlightProvider).isValid(); }));
        app.settle(800);
        app.screenshot(QStringLiteral("session-running"));

        // "Akhiri sesi": the till locks again under the session page.
        app.click(findShown(app.view->contentItem(), QStringLiteral("sessionEnd")));
        ASSERT_TRUE(waitUntil([&] { return homeShell(app)->tillLocked(); }));
        EXPECT_TRUE(operatorName(app).isEmpty());
        EXPECT_FALSE(awaitFuture(dao.readMeta(QStringLiteral("activeOperator"))).has_value());
        EXPECT_FALSE(awaitFuture(dao.readMeta(QStringLiteral("activeSession"))).has_value());
        EXPECT_TRUE(homeShell(app)->sessionPageWanted());
        ASSERT_TRUE(waitUntil([&] { return findShown(app.view->contentItem(), "person-" + budi) != nullptr; }));
        app.settle(500);
        app.screenshot(QStringLiteral("session-ended"));
    }
}

TEST(SessionLayerTest, TheAccessGateComesFromTheContainerAndDemoModePassesIt)
{
    AppUnderTest app;
    app.start();
    ASSERT_TRUE(app.waitForGate(QStringLiteral("onboarding")));
    app.settle(50);
    app.click(app.find(QStringLiteral("tryDemo")));
    ASSERT_TRUE(app.waitForGate(QStringLiteral("home"), 20000));
    ASSERT_TRUE(waitUntil([&] { return homeShell(app) != nullptr; }));
    app.settle(400);
    // A demo user is never locked out of the shell.
    EXPECT_FALSE(homeShell(app)->tillLocked());
    EXPECT_FALSE(homeShell(app)->sessionPageWanted());

    QmlSheetHost host(app.find(QStringLiteral("homeShell")));
    const auto gate = app.container().read(accessGateProvider)(host);
    EXPECT_TRUE(awaitFuture(gate->requireOwner()));
    EXPECT_TRUE(awaitFuture(gate->requireCashierAccess(CashierPermission::discount)));
}
