// The sync display and the navigation on screen, in the demo store: every
// chip state, the detail sheet with a queue, the settings badge in both
// colours, three and five tabs; the chip swiped away with a drag and the
// rail footer reached with the keyboard.
#include "ShellFixture.h"

#include "data/db/CartLine.h"
#include "data/db/PosDao.h"
#include "data/update/UpdateState.h"
#include "features/shell/HomeShellController.h"
#include "features/shell/SyncStatusDisplay.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::shelltest;

namespace {

// Tests look up the chip's items at the narrow size and the rail footer at the wide one, so pick
// the starting size by the item a test needs.
const QSize kWide(1280, 720);
const QSize kNarrow(400, 800);

// Null when the root holds no home shell or an object of another type, so callers assert on it
// before use; call it after enterDemo().
HomeShellController* homeShell(AppUnderTest& app)
{
    return qobject_cast<HomeShellController*>(app.shell().homeShell());
}

// Reaches the display through the QML item's "sync" property. A missing item, an unset property or
// another type all give null.
SyncStatusDisplay* syncDisplay(AppUnderTest& app)
{
    QQuickItem* shell = app.find(QStringLiteral("homeShell"));
    return shell ? qobject_cast<SyncStatusDisplay*>(shell->property("sync").value<QObject*>()) : nullptr;
}

// What the engine and the pending count say, put straight into the
// container's values.
void showSync(AppUnderTest& app, SyncPhase phase, qint64 pending, int failures = 0,
              std::optional<QString> code = std::nullopt, std::optional<QString> message = std::nullopt)
{
    // Writing both values directly lets a test choose any mix of phase, count and failures without
    // a server. One advance of 1800 ms covers both of the chip's delays: 1800 ms before a busy
    // state is drawn and 1500 ms before a healthy one hides it.
    SyncStatus status;
    status.phase = phase;
    status.failures = failures;
    status.errorCode = std::move(code);
    status.errorMessage = std::move(message);
    app.container().set(pendingCountProvider, AsyncValue<qint64>::data(pending));
    app.container().set(syncStatusProvider, AsyncValue<SyncStatus>::data(status));
    // A busy state is drawn once it has lasted.
    app.timers.advance(1800);
    // A timeout here is recorded as a failure but does not stop the caller, which goes on to its
    // own checks.
    EXPECT_TRUE(app.waitForStill());
}

// A screenshot at both window sizes, ending at the narrow one.
void screenshotBoth(AppUnderTest& app, const QString& name)
{
    // The order matters to callers: the window is left narrow, where the next chip lookup expects
    // it. A failed ASSERT leaves only this helper, not the test that called it.
    app.resize(kWide);
    ASSERT_TRUE(app.waitForStill());
    app.screenshot(name);
    app.resize(kNarrow);
    ASSERT_TRUE(app.waitForStill());
    app.screenshot(name);
}

void sellInTheDemo(AppUnderTest& app, int count)
{
    // Each checkout is awaited before the next begins, so all the sales are in the store on
    // return. The index keeps the lines apart: a count of 3 gives custom:s0, custom:s1 and
    // custom:s2.
    const PosDao dao = app.container().read(daoProvider);
    for (int i = 0; i < count; ++i)
        awaitFuture(dao.checkout(0, {CartLine(QStringLiteral("custom:s%1").arg(i), QStringLiteral("Es teh manis"), 5000, 1)},
                                 QStringLiteral("cash"), 5000, std::nullopt, QStringLiteral("Pemilik")));
}

} // namespace

// One application goes through all the states in turn, so each case also checks the change from
// the one before it. The window has to be narrow at the start of each case, which screenshotBoth()
// sees to.
TEST(SyncDisplayScreensTest, EachChipStateAndTheDetailSheetWithAQueue)
{
    AppUnderTest app(kNarrow);
    app.start();
    enterDemo(app);
    SyncStatusDisplay* display = syncDisplay(app);
    ASSERT_NE(display, nullptr);

    struct Case {
        const char* name;
        SyncPhase phase;
        qint64 pending;
        int failures;
        std::optional<QString> code;
        std::optional<QString> message;
        bool chipDrawn;
    };
    // The two failed rows share a code and differ in the failure count: 1 is still retrying, 2
    // needs attention. Healthy comes last, so the chip has to disappear after having been drawn,
    // not merely never appear.
    const std::vector<Case> cases = {
        {"preparing", SyncPhase::bootstrapping, 0, 0, std::nullopt, std::nullopt, true},
        {"queued", SyncPhase::idle, 12, 0, std::nullopt, std::nullopt, true},
        {"syncing", SyncPhase::syncing, 12, 0, std::nullopt, std::nullopt, true},
        {"retrying", SyncPhase::failed, 12, 1, QStringLiteral("network"), QStringLiteral("Connection refused"), true},
        {"needsAttention", SyncPhase::failed, 12, 2, QStringLiteral("network"), QStringLiteral("Connection refused"),
         true},
        {"healthy", SyncPhase::idle, 0, 0, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showSync(app, c.phase, c.pending, c.failures, c.code, c.message);
        EXPECT_EQ(display->stateName(), QString::fromLatin1(c.name));
        EXPECT_EQ(display->chipDrawn(), c.chipDrawn);
        if (c.chipDrawn) {
            QQuickItem* label = app.find(QStringLiteral("syncChipLabel"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->property("text").toString(), display->label());
            // The narrow window is the tight case for the text: a label cut short at 400 pixels
            // fails here, with the full text in the message.
            EXPECT_FALSE(label->property("truncated").toBool()) << display->label().toStdString();
        }
        screenshotBoth(app, QStringLiteral("sync-%1").arg(QString::fromLatin1(c.name)));
    }

    // The detail sheet over a queue of unsent sales, opened from the chip.
    sellInTheDemo(app, 3);
    // The count is set by hand to match the three sales just made, so the chip and the queue in
    // the sheet agree. It also brings the chip back after the healthy case, giving the click below
    // something to hit.
    showSync(app, SyncPhase::idle, 3);
    ASSERT_TRUE(display->chipDrawn());
    app.click(app.find(QStringLiteral("syncChipStrip")));
    // The sheet's presence is awaited first, because a still screen alone could be the one from
    // before it opened.
    ASSERT_TRUE(waitUntil([&] { return app.find(QStringLiteral("syncDetailSheet")) != nullptr; }));
    ASSERT_TRUE(app.waitForStill());
    EXPECT_EQ(app.find(QStringLiteral("syncDetailLabel"))->property("text").toString(), display->label());
    app.screenshot(QStringLiteral("sync-detail-queue"));
    app.resize(kWide);
    ASSERT_TRUE(app.waitForStill());
    app.screenshot(QStringLiteral("sync-detail-queue"));

    // Taller than the low window, the sheet scrolls to its last action.
    QQuickItem* sheet = app.find(QStringLiteral("syncDetailSheet"));
    ASSERT_NE(sheet, nullptr);
    // The content height less the visible height is the largest scroll offset. It must be above
    // zero, or the sheet would fit and the scroll below would prove nothing.
    const qreal overflow = sheet->property("contentHeight").toReal() - sheet->height();
    ASSERT_GT(overflow, 0);
    sheet->setProperty("contentY", overflow);
    ASSERT_TRUE(app.waitForStill());
    QQuickItem* settings = app.find(QStringLiteral("syncOpenSettings"));
    ASSERT_NE(settings, nullptr);
    // The button's lower edge is mapped to window coordinates, so the scroll offset is included,
    // and has to lie within the 720 pixels of the wide window.
    const QPointF bottom = settings->mapToScene(QPointF(0, settings->height()));
    EXPECT_LE(bottom.y(), kWide.height());
    app.screenshot(QStringLiteral("sync-detail-queue-scrolled"));
}

// The steps build on each other: the failure is cleared before the update is made ready, and the
// update stays ready while the owner lock takes tabs away.
TEST(SyncDisplayScreensTest, TheSettingsBadgeInBothColoursAndThreeOrFiveTabs)
{
    AppUnderTest app(kNarrow);
    app.start();
    enterDemo(app);
    HomeShellController* shell = homeShell(app);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->shownTabs(), (QList<int>{0, 1, 2, 3, 4}));
    screenshotBoth(app, QStringLiteral("shell-five-tabs"));

    // A failed sync: the badge in the navigation's own (error) colour.
    showSync(app, SyncPhase::failed, 0, 2, QStringLiteral("network"), std::nullopt);
    EXPECT_TRUE(shell->badge());
    EXPECT_FALSE(shell->badgeInPrimary());
    ASSERT_NE(app.find(QStringLiteral("badgeDot")), nullptr);
    screenshotBoth(app, QStringLiteral("badge-error"));

    // Only an update ready: the badge in the primary colour.
    showSync(app, SyncPhase::idle, 0);
    // Starts from the current state and changes only the phase, so the other fields keep the
    // values the application gave them.
    UpdateState ready = app.container().read(updateStateProvider);
    ready.phase = UpdatePhase::ready;
    app.container().set(updateStateProvider, ready);
    EXPECT_TRUE(waitUntil([&] { return shell->badgeInPrimary(); }));
    ASSERT_TRUE(app.waitForStill());
    EXPECT_TRUE(shell->badge());
    EXPECT_TRUE(shell->badgeInPrimary());
    ASSERT_NE(app.find(QStringLiteral("badgeDot")), nullptr);
    screenshotBoth(app, QStringLiteral("badge-primary"));

    // An owner lock with nobody signed in leaves the cashier's three tabs.
    awaitFuture(app.container().read(daoProvider).saveOwnerLock(QStringLiteral("Bu Ani"),
                                                                QStringLiteral("pbkdf2$1$00$00")));
    // The lock is written to the store and reaches the tabs through live values, so the change is
    // awaited rather than read at once.
    ASSERT_TRUE(waitUntil([&] { return shell->shownTabs() == QList<int>{0, 1, 2}; }));
    // The update is still ready at this point; the dot goes because the settings tab that carries
    // it is no longer shown.
    EXPECT_TRUE(waitUntil([&] { return app.find(QStringLiteral("badgeDot")) == nullptr; }));
    ASSERT_TRUE(app.waitForStill());
    screenshotBoth(app, QStringLiteral("shell-three-tabs"));
}

TEST(SyncDisplayScreensTest, ASidewaysDragSwipesTheChipAwayUntilTheStateChanges)
{
    AppUnderTest app(kNarrow);
    app.start();
    enterDemo(app);
    SyncStatusDisplay* display = syncDisplay(app);
    ASSERT_NE(display, nullptr);
    showSync(app, SyncPhase::idle, 4);
    ASSERT_TRUE(display->chipDrawn());
    QQuickItem* strip = app.find(QStringLiteral("syncChipStrip"));
    ASSERT_NE(strip, nullptr);

    // A short drag springs back and changes nothing.
    const QPoint start = strip->mapToScene(QPointF(strip->width() * 0.3, strip->height() / 2)).toPoint();
    // Ten moves with pauses make a gradual drag instead of a jump: a distance of 40 passes through
    // 4, 8, 12 and so on up to 40. The press is at 30% of the strip's width, so the later drag of
    // 60% ends at 90%, still inside it.
    auto drag = [&](int distance) {
        QTest::mousePress(app.view.get(), Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(app.view.get(), start + QPoint(distance * step / 10, 0), 16);
            QCoreApplication::processEvents();
        }
        QTest::mouseRelease(app.view.get(), Qt::LeftButton, Qt::NoModifier, start + QPoint(distance, 0), 16);
        // The strip springs back or slides away: its end state.
        ASSERT_TRUE(app.waitForStill());
    };
    drag(40);
    EXPECT_TRUE(display->chipDrawn());
    EXPECT_FALSE(display->chip().dismissed());
    EXPECT_EQ(strip->x(), 0);
    // The drag must not also count as a click, which would open the sheet.
    EXPECT_EQ(app.find(QStringLiteral("syncDetailSheet")), nullptr);

    // Past a third of its width it leaves, and stays away.
    drag(int(strip->width() * 0.6));
    EXPECT_TRUE(display->chip().dismissed());
    EXPECT_FALSE(display->chipDrawn());
    // Swiping hides only the chip: the state and the pending count behind it stay as they were.
    EXPECT_EQ(display->stateName(), QStringLiteral("queued"));
    EXPECT_EQ(app.container().read(pendingCountProvider).valueOr(0), 4);
    EXPECT_EQ(app.find(QStringLiteral("syncDetailSheet")), nullptr);
    // Well past the 1800 ms delay of a busy state, so a timer that could bring the chip back would
    // have fired.
    app.timers.advance(5000);
    ASSERT_TRUE(app.waitForStill());
    EXPECT_FALSE(display->chipDrawn());

    // A new state brings it back.
    showSync(app, SyncPhase::syncing, 4);
    EXPECT_TRUE(display->chipDrawn());
    // The strip must also return to its place, or the chip would count as drawn while still lying
    // where the swipe left it.
    EXPECT_EQ(strip->x(), 0);
}

TEST(SyncDisplayScreensTest, TheKeyboardReachesTheRailFooterWhichThenShowsItsLabel)
{
    AppUnderTest app(kWide);
    app.start();
    enterDemo(app);
    SyncStatusDisplay* display = syncDisplay(app);
    ASSERT_NE(display, nullptr);
    showSync(app, SyncPhase::idle, 2);
    QQuickItem* footer = app.find(QStringLiteral("syncRailFooter"));
    ASSERT_NE(footer, nullptr);
    EXPECT_FALSE(footer->property("expanded").toBool());
    // No label exists while the footer is collapsed, so the one found later comes from the
    // expansion.
    EXPECT_EQ(app.find(QStringLiteral("syncFooterLabel")), nullptr);

    // Tab through the window until the footer holds the focus.
    bool reached = false;
    // The bound of 40 presses turns a footer that cannot be focused into a failure instead of an
    // endless loop.
    for (int i = 0; i < 40 && !reached; ++i) {
        QTest::keyClick(app.view.get(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        reached = footer->hasActiveFocus();
    }
    ASSERT_TRUE(reached);
    EXPECT_TRUE(waitUntil([&] { return footer->property("expanded").toBool(); }));
    ASSERT_TRUE(app.waitForStill());
    EXPECT_TRUE(display->footerExpanded(false, true));
    QQuickItem* label = app.find(QStringLiteral("syncFooterLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString(), display->label());
    app.screenshot(QStringLiteral("sync-footer-focused"));

    // Enter opens the detail sheet.
    QTest::keyClick(app.view.get(), Qt::Key_Return);
    // The key goes to the window, and the footer receives it because it still holds the active
    // focus.
    ASSERT_TRUE(waitUntil([&] { return app.find(QStringLiteral("syncDetailSheet")) != nullptr; }));
    EXPECT_EQ(display->stateName(), QStringLiteral("queued"));
}
