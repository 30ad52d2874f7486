// The session layer of the real application: a cashier signs in on the
// session page with the keyboard, the shell opens, and ending the session
// locks the till again. Demo mode never locks.
#include "ShellFixture.h"

#include "core/PinVerifier.h"
#include "data/db/PosDao.h"
#include "data/session/InMemoryTokenStore.h"
#include "features/auth/QmlSheetHost.h"
#include "features/session/AccessGateProvider.h"
#include "features/shell/HomeShellController.h"

#include <QPointingDevice>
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

// The first shown item under `item` that shows this text.
QQuickItem* findText(QQuickItem* item, const QString& text)
{
    if (!item || !shownOnScreen(item))
        return nullptr;
    if (item->property("text").toString() == text)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findText(child, text))
            return found;
    }
    return nullptr;
}

bool inside(QQuickItem* item, QQuickItem* ancestor)
{
    for (QQuickItem* i = item; i; i = i->parentItem()) {
        if (i == ancestor)
            return true;
    }
    return false;
}

QPointF centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

// The checkout tab's controller.
QObject* checkout(AppUnderTest& app)
{
    QQuickItem* tab = app.find(QStringLiteral("checkoutScreen"));
    return tab ? tab->property("page").value<QObject*>() : nullptr;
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
        ASSERT_TRUE(app.waitForStill());
        EXPECT_TRUE(homeShell(app)->tillLocked());
        EXPECT_TRUE(homeShell(app)->sessionPageWanted());
        app.screenshot(QStringLiteral("session-locked"));

        // Budi's row at its centre, then his PIN typed on the keyboard.
        row = findShown(app.view->contentItem(), "person-" + budi);
        app.click(row);
        ASSERT_TRUE(waitUntil([&] { return findShown(app.view->contentItem(), QStringLiteral("sessionPinPad")) != nullptr; }));
        ASSERT_TRUE(app.waitForStill());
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
        ASSERT_TRUE(app.waitForStill());
        app.screenshot(QStringLiteral("session-running"));

        // "Akhiri sesi": the till locks again under the session page.
        app.click(findShown(app.view->contentItem(), QStringLiteral("sessionEnd")));
        ASSERT_TRUE(waitUntil([&] { return homeShell(app)->tillLocked(); }));
        EXPECT_TRUE(operatorName(app).isEmpty());
        EXPECT_FALSE(awaitFuture(dao.readMeta(QStringLiteral("activeOperator"))).has_value());
        EXPECT_FALSE(awaitFuture(dao.readMeta(QStringLiteral("activeSession"))).has_value());
        EXPECT_TRUE(homeShell(app)->sessionPageWanted());
        ASSERT_TRUE(waitUntil([&] { return findShown(app.view->contentItem(), "person-" + budi) != nullptr; }));
        ASSERT_TRUE(app.waitForStill());
        app.screenshot(QStringLiteral("session-ended"));
    }
}

TEST(SessionLayerTest, TheAccessGateComesFromTheContainerAndDemoModePassesIt)
{
    AppUnderTest app;
    app.start();
    ASSERT_TRUE(app.waitForGate(QStringLiteral("onboarding")));
    ASSERT_NE(app.waitForItem(QStringLiteral("tryDemo")), nullptr);
    ASSERT_TRUE(app.waitForStill());
    app.click(app.find(QStringLiteral("tryDemo")));
    ASSERT_TRUE(app.waitForGate(QStringLiteral("home"), 60000));
    ASSERT_TRUE(waitUntil([&] { return homeShell(app) != nullptr; }));
    ASSERT_TRUE(app.waitForStill());
    // A demo user is never locked out of the shell.
    EXPECT_FALSE(homeShell(app)->tillLocked());
    EXPECT_FALSE(homeShell(app)->sessionPageWanted());

    QmlSheetHost host(app.find(QStringLiteral("homeShell")));
    const auto gate = app.container().read(accessGateProvider)(host);
    EXPECT_TRUE(awaitFuture(gate->requireOwner()));
    EXPECT_TRUE(awaitFuture(gate->requireCashierAccess(CashierPermission::discount)));
}

namespace {

// An onboarded store whose owner has a PIN, one cashier and the product
// "Teh" at 5000 with a barcode: the till starts locked under the session page.
QString lockedStore(AppUnderTest& app)
{
    app.start();
    EXPECT_TRUE(app.waitForGate(QStringLiteral("onboarding")));
    const PosDao dao = app.container().read(daoProvider);
    awaitFuture(dao.saveOwnerLock(QStringLiteral("Sari Wulandari"), pinVerifierOf(QString(), QStringLiteral("1234"))));
    const QString budi = awaitFuture(dao.saveStaff(std::nullopt, QStringLiteral("Budi Santoso"), true, QStringLiteral("4321")));
    ProductDraft teh;
    teh.name = QStringLiteral("Teh");
    teh.price = 5000;
    teh.barcode = QStringLiteral("8991234567890");
    awaitFuture(dao.saveProduct(teh));
    awaitFuture(dao.writeMeta(QStringLiteral("onboarded"), QStringLiteral("1")));
    EXPECT_TRUE(app.waitForGate(QStringLiteral("home")));
    EXPECT_TRUE(waitUntil([&] { return findShown(app.view->contentItem(), "person-" + budi) != nullptr; }, 30000));
    EXPECT_TRUE(waitUntil([&] { return checkout(app) && findText(app.find(QStringLiteral("checkoutScreen")), QStringLiteral("Teh")); }, 30000));
    return budi;
}

// A keyboard-wedge scanner: the code's keys in a quick row, then Enter.
void scan(AppUnderTest& app, const QString& code)
{
    for (const QChar c : code)
        QTest::keyClick(app.view.get(), c.toLatin1());
}

qint64 storedSales(const PosDao& dao)
{
    return awaitFuture(dao.database().run([](Connection& c) {
        return c.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM sales"))->integer(u"n");
    }));
}

} // namespace

// The session page of a locked till takes every press, release, wheel turn,
// touch and key: clicks where the rail, the bottom bar, a product tile and
// "Bayar" lie beneath it, and a keyboard-wedge scan, change nothing.
TEST(SessionLayerTest, ALockedTillTakesNoInputThroughTheSessionPage)
{
    for (const QSize size : {QSize(1280, 720), QSize(400, 800)}) {
        SCOPED_TRACE(size.width());
        AppUnderTest app(size);
        const QString budi = lockedStore(app);
        const PosDao dao = app.container().read(daoProvider);
        ASSERT_TRUE(homeShell(app)->tillLocked());
        const int tab = app.container().read(activeShellTabProvider);
        ASSERT_EQ(tab, 0);

        // The shell beneath: the "Riwayat" row of the rail or slot of the bar.
        QQuickItem* history = size.width() >= 1024 ? app.find(QStringLiteral("railRow2")) : app.find(QStringLiteral("navSlot2"));
        ASSERT_NE(history, nullptr);
        app.clickAt(centreOf(history));
        QTest::mouseDClick(app.view.get(), Qt::LeftButton, Qt::NoModifier, centreOf(history).toPoint());
        // A wheel turn and a touch there.
        QWheelEvent wheel(centreOf(history), app.view->mapToGlobal(centreOf(history)), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(app.view.get(), &wheel);
        static QPointingDevice* touch = QTest::createTouchDevice();
        QTest::touchEvent(app.view.get(), touch).press(0, centreOf(history).toPoint());
        QTest::touchEvent(app.view.get(), touch).release(0, centreOf(history).toPoint());
        // The product tile and "Bayar" under the page.
        QQuickItem* tile = findText(app.find(QStringLiteral("checkoutScreen")), QStringLiteral("Teh"));
        ASSERT_NE(tile, nullptr);
        app.clickAt(centreOf(tile));
        if (QQuickItem* pay = app.find(QStringLiteral("payButton")))
            app.clickAt(centreOf(pay));
        // A keyboard-wedge scan of the product's code.
        scan(app, QStringLiteral("8991234567890"));
        QTest::keyClick(app.view.get(), Qt::Key_Return);
        // Tab never brings the keyboard focus into the shell.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(app.view.get(), Qt::Key_Tab);
            QQuickItem* focus = app.view->activeFocusItem();
            EXPECT_FALSE(inside(focus, app.find(QStringLiteral("shellContent"))));
            EXPECT_FALSE(inside(focus, app.find(QStringLiteral("railColumn"))));
            EXPECT_FALSE(inside(focus, app.find(QStringLiteral("navReveal"))));
        }
        EXPECT_FALSE(app.find(QStringLiteral("shellContent"))->isEnabled());

        EXPECT_EQ(app.container().read(activeShellTabProvider), tab);
        EXPECT_TRUE(checkout(app)->property("cartEmpty").toBool());
        EXPECT_EQ(storedSales(dao), 0);
        EXPECT_TRUE(homeShell(app)->tillLocked());
        app.screenshot(QStringLiteral("session-locked-after-clicks"));

        // Signed in, the same scan reaches the cart: the road was open, the
        // page held it.
        QQuickItem* row = findShown(app.view->contentItem(), "person-" + budi);
        ASSERT_NE(row, nullptr);
        app.click(row);
        ASSERT_TRUE(waitUntil([&] { return findShown(app.view->contentItem(), QStringLiteral("sessionPinPad")) != nullptr; }, 30000));
        for (Qt::Key key : {Qt::Key_4, Qt::Key_3, Qt::Key_2, Qt::Key_1})
            QTest::keyClick(app.view.get(), key);
        ASSERT_TRUE(waitUntil([&] { return !homeShell(app)->tillLocked(); }, 30000));
        EXPECT_TRUE(checkout(app)->property("cartEmpty").toBool());
        ASSERT_TRUE(waitUntil([&] { return app.find(QStringLiteral("sessionScreen")) == nullptr; }, 30000));
        scan(app, QStringLiteral("8991234567890"));
        QTest::keyClick(app.view.get(), Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return !checkout(app)->property("cartEmpty").toBool(); }, 30000));
    }
}

// With nothing that locks the till (demo mode, no PIN yet, or a session
// running), the session page opened from the shop avatar or the cashier
// chip always has a way back: Escape and "Tutup" return to the shell.
TEST(SessionLayerTest, ThePageOpenedOnRequestAlwaysHasAWayBack)
{
    for (const QSize size : {QSize(1280, 720), QSize(400, 800)}) {
        SCOPED_TRACE(size.width());
        AppUnderTest app(size);
        app.start();
        ASSERT_TRUE(app.waitForGate(QStringLiteral("onboarding")));
        // No PIN yet: the till is not locked, the shell shows.
        awaitFuture(app.container().read(daoProvider).writeMeta(QStringLiteral("onboarded"), QStringLiteral("1")));
        ASSERT_TRUE(app.waitForGate(QStringLiteral("home")));
        ASSERT_TRUE(waitUntil([&] { return homeShell(app) && !homeShell(app)->tillLocked(); }, 30000));
        EXPECT_FALSE(homeShell(app)->sessionPageWanted());
        // The empty catalogue opens first; then the person goes to "Riwayat".
        ASSERT_TRUE(waitUntil([&] { return app.container().read(activeShellTabProvider) == 1; }, 30000));
        app.container().set(activeShellTabProvider, 2);

        auto open = [&] {
            if (size.width() >= 1024)
                app.click(app.find(QStringLiteral("shopAvatar")));
            else
                homeShell(app)->openSession();
            return waitUntil([&] { return findShown(app.view->contentItem(), QStringLiteral("sessionLeave")) != nullptr; }, 30000);
        };
        ASSERT_TRUE(open());
        EXPECT_TRUE(homeShell(app)->sessionPageWanted());
        ASSERT_TRUE(app.waitForStill());
        app.screenshot(QStringLiteral("session-way-back"));
        QTest::keyClick(app.view.get(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !homeShell(app)->sessionPageWanted(); }, 30000));
        EXPECT_EQ(app.container().read(activeShellTabProvider), 2);

        ASSERT_TRUE(open());
        app.click(findShown(app.view->contentItem(), QStringLiteral("sessionLeave")));
        ASSERT_TRUE(waitUntil([&] { return !homeShell(app)->sessionPageWanted(); }, 30000));

        // Once the owner has a PIN the till locks: no way back, Escape stays.
        const PosDao dao = app.container().read(daoProvider);
        awaitFuture(dao.saveOwnerLock(QStringLiteral("Sari"), pinVerifierOf(QString(), QStringLiteral("1234"))));
        ASSERT_TRUE(waitUntil([&] { return homeShell(app)->tillLocked() && homeShell(app)->sessionPageWanted(); }, 30000));
        ASSERT_TRUE(waitUntil([&] { return findShown(app.view->contentItem(), QStringLiteral("person-owner")) != nullptr; }, 30000));
        EXPECT_EQ(findShown(app.view->contentItem(), QStringLiteral("sessionLeave")), nullptr);
        QTest::keyClick(app.view.get(), Qt::Key_Escape);
        EXPECT_TRUE(homeShell(app)->sessionPageWanted());
    }
}

TEST(SessionLayerTest, TheDemoStorePageHasAWayBack)
{
    AppUnderTest app;
    app.start();
    ASSERT_TRUE(app.waitForGate(QStringLiteral("onboarding")));
    app.click(app.find(QStringLiteral("tryDemo")));
    ASSERT_TRUE(app.waitForGate(QStringLiteral("home"), 30000));
    ASSERT_TRUE(waitUntil([&] { return homeShell(app) != nullptr && app.find(QStringLiteral("shopAvatar")); }, 30000));
    app.click(app.find(QStringLiteral("shopAvatar")));
    ASSERT_TRUE(waitUntil([&] { return findShown(app.view->contentItem(), QStringLiteral("sessionLeave")) != nullptr; }, 30000));
    // "Akhiri sesi" when somebody is signed in leaves the page open: the
    // way back stays.
    if (QQuickItem* end = findShown(app.view->contentItem(), QStringLiteral("sessionEnd"))) {
        app.click(end);
        ASSERT_TRUE(waitUntil([&] { return operatorName(app).isEmpty(); }, 30000));
    }
    ASSERT_NE(findShown(app.view->contentItem(), QStringLiteral("sessionLeave")), nullptr);
    QTest::keyClick(app.view.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !homeShell(app)->sessionPageWanted(); }, 30000));
    EXPECT_TRUE(app.container().read(demoModeProvider));
}

// Setting the owner PIN from the page where no keyring works says why on
// the page, in the sign-in's own sentence, and the page can still be left.
TEST(SessionLayerTest, AnOwnerPinSetupWithoutAKeyringSaysWhyOnThePage)
{
    AppUnderTest app;
    app.start();
    ASSERT_TRUE(app.waitForGate(QStringLiteral("onboarding")));
    awaitFuture(app.container().read(daoProvider).writeMeta(QStringLiteral("onboarded"), QStringLiteral("1")));
    ASSERT_TRUE(app.waitForGate(QStringLiteral("home")));
    auto tokens = std::dynamic_pointer_cast<InMemoryTokenStore>(app.container().read(tokenStoreProvider));
    ASSERT_TRUE(tokens);
    tokens->setFailing(true);
    // Nobody has a PIN: the till is open.
    ASSERT_TRUE(waitUntil([&] { return homeShell(app) != nullptr && !homeShell(app)->sessionPageWanted(); }, 30000));
    app.click(app.find(QStringLiteral("shopAvatar")));
    QQuickItem* owner = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (owner = findShown(app.view->contentItem(), QStringLiteral("person-owner"))) != nullptr; }, 30000));
    app.click(owner);
    const QString why = QStringLiteral("Penyimpanan aman di perangkat ini tidak bisa dipakai. Token tidak disimpan.");
    ASSERT_TRUE(waitUntil([&] { return findText(app.view->contentItem(), why) != nullptr; }, 30000));
    EXPECT_NE(findShown(app.view->contentItem(), QStringLiteral("sessionNotice")), nullptr);
    app.screenshot(QStringLiteral("session-no-keyring"));
    QTest::keyClick(app.view.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !homeShell(app)->sessionPageWanted(); }, 30000));
}
