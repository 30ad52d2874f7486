/*
 * Drives the access gate against a real store file and a recording sheet host, checking when it
 * says yes at once, asks for the owner's PIN or refuses with a snack bar. A test sets the
 * fixture's fields, asks the gate, and lets `answer` act on the lock sheet if one opens. The later
 * tests go through that sheet: wrong PINs, verifier kinds, and the forgotten PIN that leads
 * through sign-in to a new one.
 */
#include "features/session/SessionAccessGate.h"

#include "data/db/engine/tests/HeldWorker.h"
#include "features/auth/OwnerAuthSheetController.h"
#include "features/session/OwnerLockController.h"
#include "features/session/OwnerPinSetupController.h"
#include "features/session/tests/SessionFixture.h"

namespace varnoq::testing {
namespace {

class AccessGateTest : public SessionFixture {
protected:
    // The lambdas read the fixture's fields when they are called, so a test describes a situation
    // by setting `demo`, `op` and `access`.
    SessionAccessGate gate()
    {
        return SessionAccessGate(host, pinServices(),
            {[this] { return demo; }, [this] { return op; }, [this] { return access; }});
    }
    // The answer, once the test has done what `during` does with an open sheet.
    template <class F>
    std::optional<bool> answer(QFuture<bool> future, F during)
    {
        // Waits for either outcome, since a gate that decides without the PIN never opens a sheet;
        // `during` is then skipped.
        waitUntil([&] { return future.isFinished() || host.open("OwnerLockSheet.qml"); }, 3000);
        if (auto* sheet = host.open("OwnerLockSheet.qml"))
            during(sheet);
        // An empty optional means the gate gave no answer in time, which keeps a hang apart from a
        // plain no.
        if (!test::waitFor(future, std::chrono::seconds(5)))
            return std::nullopt;
        return future.result();
    }
    // The cast is unchecked, so pass only a sheet found under "OwnerLockSheet.qml".
    OwnerLockController* lock(FakeSheetHost::Shown* sheet)
    {
        return static_cast<OwnerLockController*>(sheet->controller);
    }

    bool demo = false;
    std::optional<ActiveOperator> op;
    CashierAccess access;
};

// The rows pin down the order of the decision: demo mode and a signed-in owner pass both gates, a
// signed-in cashier's permission passes the cashier gate only, and after that the owner lock
// decides between the PIN sheet and the snack bar. The "nobody" rows carry the `stock` permission
// on purpose: without an operator it counts for nothing.
TEST_F(AccessGateTest, DecisionTable)
{
    bindStore();
    const ActiveOperator owner(std::nullopt, "Sari", "x");
    const ActiveOperator cashier(QStringLiteral("s-1"), "Budi", "x");
    const CashierAccess stock = CashierAccess().withPermission(CashierPermission::stock, true);
    enum Outcome { yes, snackNo, sheet };
    struct Case {
        const char* what;
        bool demo;
        std::optional<ActiveOperator> op;
        CashierAccess access;
        bool lockExists;
        Outcome cashierGate; // asking for `stock`
        Outcome ownerGate;
    };
    const Case cases[] = {
        {"demo mode", true, std::nullopt, {}, false, yes, yes},
        {"owner signed in", false, owner, {}, false, yes, yes},
        {"cashier with the permission, lock", false, cashier, stock, true, yes, sheet},
        {"cashier with the permission, no lock", false, cashier, stock, false, yes, snackNo},
        {"cashier without it, no lock", false, cashier, {}, false, snackNo, snackNo},
        {"nobody, no lock", false, std::nullopt, stock, false, snackNo, snackNo},
        {"cashier without it, lock", false, cashier, {}, true, sheet, sheet},
        {"nobody, lock", false, std::nullopt, stock, true, sheet, sheet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store file is shared by all rows, so a lock left by the row before would turn an
        // expected snack bar into a sheet.
        sql("DELETE FROM owner_locks");
        if (c.lockExists)
            setOwnerPin("Sari", "1234");
        demo = c.demo;
        op = c.op;
        access = c.access;
        auto g = gate();
        for (int which = 0; which < 2; ++which) {
            const Outcome expected = which == 0 ? c.cashierGate : c.ownerGate;
            host.snackBars.clear();
            // `shown` keeps the closed sheets of earlier rounds, so new ones are counted as a
            // difference; snack bars are simply cleared.
            const size_t sheetsBefore = host.shown.size();
            QFuture<bool> future = which == 0 ? g.requireCashierAccess(CashierPermission::stock) : g.requireOwner();
            // The sheet is dismissed without a PIN, which must count as no. That is why `sheet`
            // rows expect false below, just like `snackNo` rows.
            const auto result = answer(future, [&](FakeSheetHost::Shown* s) { host.dismiss(s); });
            ASSERT_TRUE(result);
            EXPECT_EQ(*result, expected == yes);
            EXPECT_EQ(host.shown.size() - sheetsBefore, expected == sheet ? 1u : 0u);
            if (expected == snackNo) {
                ASSERT_EQ(host.snackBars.size(), 1u);
                EXPECT_EQ(host.snackBars[0].first, "PIN pemilik belum diatur. Atur dulu di Pengaturan.");
                EXPECT_FALSE(host.snackBars[0].second);
            } else {
                EXPECT_TRUE(host.snackBars.empty());
            }
        }
    }
}

TEST_F(AccessGateTest, AScreenThatIsGoneGetsNoWithoutASheetOrMessage)
{
    // Demo mode alone would give yes, as the decision table shows, so a no here proves that an
    // unmounted screen outweighs it.
    host.isMounted = false;
    demo = true;
    auto g = gate();
    EXPECT_FALSE(test::await(g.requireOwner()));
    EXPECT_FALSE(test::await(g.requireCashierAccess(CashierPermission::discount)));
    EXPECT_TRUE(host.shown.empty());
    EXPECT_TRUE(host.snackBars.empty());
}

// The asking screen closes (its gate and sheet host with it) while the gate
// reads the owner lock: the answer is no and neither is touched afterwards.
TEST_F(AccessGateTest, AScreenClosedDuringTheOwnerLockReadIsNotTouched)
{
    bindStore();
    // Both lock states matter because each would touch the host in its own way: with a lock a
    // sheet would open, without one a snack bar would appear.
    for (const bool lockExists : {true, false}) {
        SCOPED_TRACE(lockExists);
        sql("DELETE FROM owner_locks");
        if (lockExists)
            setOwnerPin("Sari", "1234");
        // The test needs a host and gate of its own that it can destroy early; the fixture's
        // `host` lives until the test ends. The inputs capture nothing, so they don't refer to
        // either.
        auto screenHost = std::make_unique<FakeSheetHost>();
        auto g = std::make_unique<SessionAccessGate>(*screenHost, pinServices(),
            SessionAccessGate::Inputs {[] { return false; }, [] { return std::optional<ActiveOperator>(); },
                [] { return CashierAccess(); }});
        QFuture<bool> answer;
        {
            // `held` goes out of scope only after the gate and host are destroyed, and the wait
            // for the answer comes after that, so the read can't finish while they still exist.
            HeldWorker held(*db.connection());
            answer = g->requireOwner();
            g.reset();
            screenHost.reset();
        }
        ASSERT_TRUE(test::waitFor(answer, std::chrono::seconds(30)));
        EXPECT_FALSE(answer.result());
    }
}

TEST_F(AccessGateTest, WrongPinTwiceThenTheRightOne)
{
    bindStore();
    setOwnerPin("Sari", "1234");
    auto g = gate();
    const auto result = answer(g.requireOwner(), [&](FakeSheetHost::Shown* s) {
        OwnerLockController* c = lock(s);
        ASSERT_TRUE(waitUntil([&] { return c->loaded(); }));
        EXPECT_TRUE(c->hasLock());
        for (const char* wrong : {"0000", "4321"}) {
            // Mimics typing: three digits arrive as a change and the full PIN as the unlock. A
            // wrong PIN leaves the sheet open with its digits cleared, and the next digit typed
            // removes the error.
            c->padChanged(QString(wrong).left(3));
            c->unlock(wrong);
            ASSERT_TRUE(waitUntil([&] { return !c->busy(); }));
            EXPECT_EQ(c->error(), "PIN pemilik salah.");
            EXPECT_EQ(c->pin(), "");
        }
        c->padChanged("1");
        EXPECT_EQ(c->error(), "");
        c->unlock("1234");
    });
    ASSERT_TRUE(result);
    EXPECT_TRUE(*result);
}

TEST_F(AccessGateTest, OlderVerifiersUseTheStoreIdAndCurrentOnesCarryTheirSalt)
{
    // A "v2:" verifier matches whatever the store meta says.
    setOwnerPin("Sari", "1234", QStringLiteral("other-salt"));
    auto g = gate();
    auto typed = [&](const char* pin) {
        // A matching PIN closes the sheet by itself; after a refused one it stays open and has to
        // be dismissed, or the gate would never answer.
        return answer(g.requireOwner(), [&](FakeSheetHost::Shown* s) {
            lock(s)->unlock(pin);
            waitUntil([&] { return !lock(s)->busy(); });
            if (!s->closed)
                host.dismiss(s);
        });
    };
    EXPECT_EQ(typed("1234"), true);
    // A verifier of an unknown kind never matches.
    sql("UPDATE owner_locks SET pin_verifier = 'v9:x:abc'");
    // The result is an optional, so comparing it with false also fails when the gate gave no
    // answer at all.
    EXPECT_EQ(typed("1234"), false);
}

TEST_F(AccessGateTest, ForgotPinLeadsThroughSignInToANewPinAndApproves)
{
    // The owner's account holds the store this till is bound to.
    const QString ownerToken = server.createOwner("sari@warung.id", "rahasia123");
    const auto created = test::await(api->createStore("Warung Sari", "retail", "IDR", ownerToken));
    // The till must be bound to the id the server gave out, as the sign-in has to prove ownership
    // of this very store.
    bindStore(created.storeId);
    setOwnerPin("Sari", "1234", created.storeId);
    auto g = gate();
    const auto result = answer(g.requireOwner(), [&](FakeSheetHost::Shown* s) {
        lock(s)->forgot();
        ASSERT_TRUE(waitUntil([&] { return host.open("OwnerAuthSheet.qml") != nullptr; }));
        auto* auth = static_cast<OwnerAuthSheetController*>(host.open("OwnerAuthSheet.qml")->controller);
        auth->form()->setEmail("sari@warung.id");
        auth->form()->setPassword("rahasia123");
        auth->form()->submit();
        ASSERT_TRUE(waitUntil([&] { return host.open("OwnerPinSetupSheet.qml") != nullptr; }));
        auto* setup = static_cast<OwnerPinSetupController*>(host.open("OwnerPinSetupSheet.qml")->controller);
        EXPECT_TRUE(setup->changing());
        // The first call enters the new PIN and the second repeats it to confirm. The save then
        // approves the waiting request, without the new PIN being typed into the lock sheet.
        setup->padCompleted("5678");
        setup->padCompleted("5678");
    });
    ASSERT_TRUE(result);
    EXPECT_TRUE(*result);
    const auto lockRow = test::await(dao.ownerLockOnce());
    ASSERT_TRUE(lockRow);
    EXPECT_EQ(lockRow->ownerName, "Sari");
    // The new verifier is salted with the store id and replaces the old one, so "1234" stops
    // matching.
    EXPECT_TRUE(pinMatches(lockRow->pinVerifier, created.storeId, "5678"));
    EXPECT_FALSE(pinMatches(lockRow->pinVerifier, created.storeId, "1234"));
}

} // namespace
} // namespace varnoq::testing
