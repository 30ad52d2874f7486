// The home shell's rules over a real container, without a window.
#include "ShellFixture.h"

#include "core/CashierAccess.h"
#include "features/shell/HomeShellController.h"

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::shelltest;

namespace {

// Stands in for the shell's outside services and counts the calls. The functions from make() hold
// a pointer to this object, so it must stay in place and outlive the shell: the tests declare it
// first, because the shell still calls stopScheduler while it is destroyed.
struct FakeServices {
    int started = 0;
    int stopped = 0;
    int checks = 0;
    // Read when the shell asks, not when make() runs, so it has to be set before the shell is
    // constructed.
    bool supported = true;
    int sheets = 0;
    // What the owner PIN sheet answers. Left empty, it stands for a sheet put away without an
    // answer.
    std::optional<bool> sheetAnswer;
    // The callbacks the shell hands over, kept so that a test can report a change by calling them.
    // They are empty until a shell follows, and calling an empty one throws.
    std::function<void(bool)> syncFailed;
    std::function<void(bool)> updateReady;

    HomeShellServices make()
    {
        HomeShellServices s;
        s.startScheduler = [this] { ++started; };
        s.stopScheduler = [this] { ++stopped; };
        s.updaterSupported = [this] { return supported; };
        s.checkForUpdates = [this] { ++checks; };
        s.showOwnerPinSetupSheet = [this] {
            ++sheets;
            // The future is already finished, so no test has to close a sheet before the shell can
            // go on.
            return QtFuture::makeReadyFuture(sheetAnswer);
        };
        // Reports false at once, so the shell starts from a known state. The context object is
        // ignored and nothing drops the stored callback with the shell, so a test calls it only
        // while its shell lives.
        s.followSyncFailed = [this](QObject*, std::function<void(bool)> fn) {
            syncFailed = fn;
            fn(false);
        };
        s.followUpdateReady = [this](QObject*, std::function<void(bool)> fn) {
            updateReady = fn;
            fn(false);
        };
        return s;
    }
};

// The two sign-ins differ in staffId: a string for the cashier, null for the owner.
const QString kCashier = QStringLiteral("{\"staffId\":\"st1\",\"name\":\"Sari\",\"at\":\"2026-01-01T02:00:00.000Z\"}");
const QString kOwner = QStringLiteral("{\"staffId\":null,\"name\":\"Bu Ani\",\"at\":\"2026-01-01T01:00:00.000Z\"}");

// True once the values behind the tabs have arrived; checks made earlier would see the state
// before loading. The rights are waited for only on an unlocked till, since on a locked one that
// wait would not end.
bool loaded(Container& c)
{
    return !c.read(activeOperatorProvider).loading && !c.read(ownerLockProvider).loading
        && !c.read(profileProvider).loading
        && (c.read(tillLockedProvider) || !c.read(cashierAccessProvider).loading); // a locked till reads no rights
}

} // namespace

TEST(HomeShellControllerTest, TabsShownByWhoIsSignedIn)
{
    struct Case {
        const char* name;
        std::optional<QString> op;
        bool ownerLock;
        QString access;
        QList<int> tabs;
    };
    // With an owner lock, tab 3 needs the summary right and tab 4 the settings right. Without the
    // lock, a cashier with no rights keeps tab 4 but still loses tab 3, which gives 0, 1, 2, 4.
    const std::vector<Case> cases = {
        {"nobody, no owner lock", std::nullopt, false, QString(), {0, 1, 2, 3, 4}},
        {"nobody, owner lock", std::nullopt, true, QString(), {0, 1, 2}},
        {"owner", kOwner, true, QString(), {0, 1, 2, 3, 4}},
        {"cashier without rights, owner lock", kCashier, true, QString(), {0, 1, 2}},
        {"cashier without rights, no owner lock", kCashier, false, QString(), {0, 1, 2, 4}},
        {"cashier with summary", kCashier, true, QStringLiteral("summary"), {0, 1, 2, 3}},
        {"cashier with both", kCashier, true, QStringLiteral("summary,settings"), {0, 1, 2, 3, 4}},
    };
    for (const Case& k : cases) {
        ContainerUnderTest t;
        PosDao dao = t.dao();
        // The store is filled before the shell exists, so each row tests an opening state and not
        // a change.
        if (k.op)
            awaitFuture(dao.writeMeta(QStringLiteral("activeOperator"), *k.op));
        if (k.ownerLock)
            awaitFuture(dao.saveOwnerLock(QStringLiteral("Bu Ani"), QStringLiteral("pbkdf2$1$00$00")));
        if (!k.access.isEmpty())
            awaitFuture(dao.writeMeta(QStringLiteral("cashierAccess"), k.access));
        varnoq::testing::ManualTimers timers;
        FakeServices fake;
        HomeShellController shell(*t.container, timers, fake.make());
        ASSERT_TRUE(waitUntil([&] { return loaded(*t.container); })) << k.name;
        // The tabs follow the values in the turn that delivers them.
        QCoreApplication::processEvents();
        EXPECT_EQ(shell.shownTabs(), k.tabs) << k.name;
        EXPECT_EQ(shell.settingsShown(), k.tabs.contains(4)) << k.name;
    }
}

TEST(HomeShellControllerTest, AHiddenActiveTabFallsBackToCheckoutAfterTheFrame)
{
    ContainerUnderTest t;
    awaitFuture(t.dao().saveOwnerLock(QStringLiteral("Bu Ani"), QStringLiteral("pbkdf2$1$00$00")));
    awaitFuture(t.dao().writeMeta(QStringLiteral("activeOperator"), kOwner));
    varnoq::testing::ManualTimers timers;
    FakeServices fake;
    HomeShellController shell(*t.container, timers, fake.make());
    // Five tabs mean that the owner's sign-in has been read: with the owner lock and nobody signed
    // in there would be three.
    ASSERT_TRUE(waitUntil([&] { return shell.shownTabs().size() == 5; }));
    // The empty catalogue opens tab 1 first.
    ASSERT_TRUE(waitUntil([&] { return t.container->read(activeShellTabProvider) == 1; }));
    // Selected only after the opening's own move to tab 1 has landed, which could otherwise come
    // later and replace this choice.
    shell.select(4);
    EXPECT_EQ(shell.activeTab(), 4);
    EXPECT_TRUE(shell.tabBuilt(4));

    // A cashier without the settings permission signs in.
    awaitFuture(t.dao().writeMeta(QStringLiteral("activeOperator"), kCashier));
    ASSERT_TRUE(waitUntil([&] { return !shell.shownTabs().contains(4); }));
    // The shell answers 0 as soon as the tab is hidden, while the container's value may still be
    // 4. That is why the provider is waited for below and this is checked directly.
    EXPECT_EQ(shell.activeTab(), 0);
    // The hidden tab is also forgotten as visited, so its page does not stay built for the
    // cashier.
    EXPECT_FALSE(shell.tabBuilt(4));
    EXPECT_FALSE(shell.visitedTabs().contains(4));
    ASSERT_TRUE(waitUntil([&] { return t.container->read(activeShellTabProvider) == 0; }));
}

TEST(HomeShellControllerTest, SelectingATabVisitsItAndRenewsTheSession)
{
    ContainerUnderTest t;
    varnoq::testing::ManualTimers timers;
    FakeServices fake;
    HomeShellController shell(*t.container, timers, fake.make());
    ASSERT_TRUE(waitUntil([&] { return loaded(*t.container); }));
    // What the opening wrote has been written.
    awaitStore(t.dao());
    // With the entry removed, its return can only come from the selection. Deleting before the
    // opening's writes are done could let one of them put it back and pass the test for the wrong
    // reason.
    awaitFuture(t.dao().deleteMeta(QStringLiteral("activeSession")));
    EXPECT_FALSE(shell.tabBuilt(2));
    // With nobody signed in and no owner lock all five tabs are shown, so position 2 and tab 2
    // coincide.
    shell.selectPosition(2);
    EXPECT_TRUE(shell.tabBuilt(2));
    EXPECT_EQ(t.container->read(activeShellTabProvider), 2);
    EXPECT_TRUE(waitUntil([&] { return awaitFuture(t.dao().readMeta(QStringLiteral("activeSession"))).has_value(); }));
    // The same tab again renews again.
    awaitFuture(t.dao().deleteMeta(QStringLiteral("activeSession")));
    // The active tab is already 2, so this renewal cannot hang on a change of tab.
    shell.selectPosition(2);
    EXPECT_TRUE(waitUntil([&] { return awaitFuture(t.dao().readMeta(QStringLiteral("activeSession"))).has_value(); }));
}

TEST(HomeShellControllerTest, AnEmptyCatalogueOpensTheCatalogueTab)
{
    ContainerUnderTest t;
    varnoq::testing::ManualTimers timers;
    FakeServices fake;
    HomeShellController shell(*t.container, timers, fake.make());
    EXPECT_TRUE(waitUntil([&] { return t.container->read(activeShellTabProvider) == 1; }));
    EXPECT_TRUE(shell.visitedTabs().contains(1));
}

TEST(HomeShellControllerTest, SchedulerAndUpdateChecksWhileOpen)
{
    ContainerUnderTest t;
    varnoq::testing::ManualTimers timers;
    FakeServices fake;
    {
        // The inner block ends the shell's life while the fake and the timers live on to be
        // checked.
        HomeShellController shell(*t.container, timers, fake.make());
        EXPECT_EQ(fake.started, 1);
        // The first check falls due at 20000 ms: none at 19999, one a millisecond later. The next
        // follows six hours after it, 21600000 ms, and the jump of that length brings exactly one
        // more.
        timers.advance(19999);
        EXPECT_EQ(fake.checks, 0);
        timers.advance(1);
        EXPECT_EQ(fake.checks, 1);
        timers.advance(6 * 60 * 60 * 1000);
        EXPECT_EQ(fake.checks, 2);
    }
    EXPECT_EQ(fake.stopped, 1);
    // No timer outlives the shell. The zero also matters below, where the same timers serve a
    // second shell and its count must start from nothing.
    EXPECT_EQ(timers.pending(), 0);

    // Without a configured feed no timer starts.
    FakeServices unsupported;
    unsupported.supported = false;
    HomeShellController shell(*t.container, timers, unsupported.make());
    EXPECT_EQ(timers.pending(), 0);
}

TEST(HomeShellControllerTest, TheSettingsBadge)
{
    struct Case {
        bool failed, ready, settingsShown;
        bool badge, primary;
    };
    // Either cause raises the badge, but only while the settings tab is shown. The primary colour
    // is for an update alone: with a failed sync as well, the badge stays and primary is false.
    const std::vector<Case> cases = {
        {false, false, true, false, false},
        {true, false, true, true, false},
        {false, true, true, true, true},
        {true, true, true, true, false},
        {true, true, false, false, false},
    };
    for (const Case& k : cases) {
        ContainerUnderTest t;
        // An owner lock and a cashier without rights leave tabs 0, 1 and 2, which hides the
        // settings.
        if (!k.settingsShown) {
            awaitFuture(t.dao().saveOwnerLock(QStringLiteral("Bu Ani"), QStringLiteral("pbkdf2$1$00$00")));
            awaitFuture(t.dao().writeMeta(QStringLiteral("activeOperator"), kCashier));
        }
        varnoq::testing::ManualTimers timers;
        FakeServices fake;
        HomeShellController shell(*t.container, timers, fake.make());
        ASSERT_TRUE(waitUntil([&] { return loaded(*t.container); }));
        ASSERT_TRUE(waitUntil([&] { return shell.settingsShown() == k.settingsShown; }));
        // Called directly, so the badge can be checked at once without waiting.
        fake.syncFailed(k.failed);
        fake.updateReady(k.ready);
        EXPECT_EQ(shell.badge(), k.badge) << k.failed << k.ready << k.settingsShown;
        EXPECT_EQ(shell.badgeInPrimary(), k.primary) << k.failed << k.ready << k.settingsShown;
    }
}

TEST(HomeShellControllerTest, ADismissedOwnerPinOfferIsNotMadeAgain)
{
    ContainerUnderTest t;
    awaitFuture(t.dao().writeMeta(QStringLiteral("activeOperator"), kOwner));
    varnoq::testing::ManualTimers timers;
    FakeServices fake;
    HomeShellController shell(*t.container, timers, fake.make());
    t.writeMeta(QStringLiteral("ownerPinPrompt"), QStringLiteral("1"));
    // Both conditions are needed: the offer is also not busy before it starts, and the sheet is
    // counted before its answer has been dealt with.
    ASSERT_TRUE(waitUntil([&] { return fake.sheets == 1 && !shell.ownerPinOfferBusy(); }));
    // Two traces are left: the dismissal is kept as a local entry, and the prompt itself is
    // removed.
    EXPECT_EQ(awaitFuture(t.dao().readLocal(QStringLiteral("ownerPinPromptDismissed"))), QStringLiteral("1"));
    EXPECT_EQ(awaitFuture(t.dao().readMeta(QStringLiteral("ownerPinPrompt"))), std::nullopt);
    // The removed prompt has reached the live values.
    awaitStore(t.dao());
    EXPECT_EQ(fake.sheets, 1);
}

TEST(HomeShellControllerTest, NoOwnerPinOfferWhileAnOwnerLockExists)
{
    ContainerUnderTest t;
    awaitFuture(t.dao().saveOwnerLock(QStringLiteral("Bu Ani"), QStringLiteral("pbkdf2$1$00$00")));
    awaitFuture(t.dao().writeMeta(QStringLiteral("activeOperator"), kOwner));
    varnoq::testing::ManualTimers timers;
    FakeServices fake;
    HomeShellController shell(*t.container, timers, fake.make());
    t.writeMeta(QStringLiteral("ownerPinPrompt"), QStringLiteral("1"));
    // Nothing happening cannot be waited for, so the test waits until the prompt is loaded and the
    // store has settled, when an offer would have had its chance. The prompt stays stored as "1",
    // neither used up nor dismissed.
    ASSERT_TRUE(waitUntil([&] { return !t.container->read(ownerPinPromptProvider).loading; }));
    awaitStore(t.dao());
    EXPECT_FALSE(shell.ownerPinOfferBusy());
    EXPECT_EQ(fake.sheets, 0);
    EXPECT_EQ(awaitFuture(t.dao().readMeta(QStringLiteral("ownerPinPrompt"))), QStringLiteral("1"));
}

TEST(HomeShellControllerTest, ANewSignInClosesTheSessionPageOpenedOnRequest)
{
    ContainerUnderTest t;
    awaitFuture(t.dao().writeMeta(QStringLiteral("activeOperator"), kOwner));
    varnoq::testing::ManualTimers timers;
    FakeServices fake;
    HomeShellController shell(*t.container, timers, fake.make());
    // The till must be open first, so that the page wanted below comes from openSession() and not
    // from a locked till.
    ASSERT_TRUE(waitUntil([&] { return !shell.tillLocked(); }));
    EXPECT_FALSE(shell.sessionPageWanted());
    shell.openSession();
    EXPECT_TRUE(shell.sessionPageWanted());
    // Going from owner to cashier replaces one operator by another with no sign-out between, and
    // that alone must end the request.
    awaitFuture(t.dao().writeMeta(QStringLiteral("activeOperator"), kCashier));
    EXPECT_TRUE(waitUntil([&] { return !shell.sessionPageWanted(); }));
}
