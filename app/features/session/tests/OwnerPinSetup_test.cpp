/*
 * Runs the owner's PIN setup and reset from the sign-in sheet to the saved lock, on a loopback
 * server with two owner accounts. Signing in proves who is asking, the account is checked against
 * the store the till is bound to, and only then does the PIN sheet open. The tests watch three
 * things that must stay in step: the owner lock, the held owner token and the prompt flags. The
 * last two drive the PIN sheet's controller directly, without a host.
 */
#include "features/session/OwnerPinSetup.h"

#include "features/auth/OwnerAuthSheetController.h"
#include "features/session/OwnerPinSetupController.h"
#include "features/session/tests/SessionFixture.h"

#include <QSignalSpy>

namespace varnoq::testing {
namespace {

// Owner A made the store this till is bound to; owner B has an account too.
class OwnerPinSetupTest : public SessionFixture {
protected:
    // Leaves A's token held but the till unbound; a test that needs the store calls
    // `bindStore(storeId)` itself.
    OwnerPinSetupTest()
    {
        tokenA = server.createOwner("a@warung.id", "rahasia-a1");
        server.createOwner("b@warung.id", "rahasia-b1");
        storeId = test::await(api->createStore("Warung A", "retail", "IDR", tokenA)).storeId;
        test::await(tokens.writeOwnerToken(tokenA));
    }

    // Signs in through the owner sign-in sheet that the flow opened.
    void signIn(const QString& email, const QString& password)
    {
        ASSERT_TRUE(waitUntil([&] { return host.open("OwnerAuthSheet.qml") != nullptr; }));
        auto* sheet = static_cast<OwnerAuthSheetController*>(host.open("OwnerAuthSheet.qml")->controller);
        sheet->form()->setEmail(email);
        sheet->form()->setPassword(password);
        sheet->form()->submit();
        // Returns only once the sheet has closed, so a rejected password fails here and not in a
        // later step.
        ASSERT_TRUE(waitUntil([&] { return !host.open("OwnerAuthSheet.qml"); }));
    }
    // Gives null if the sheet doesn't open within three seconds, so callers assert on it before
    // use.
    OwnerPinSetupController* setupSheet()
    {
        waitUntil([&] { return host.open("OwnerPinSetupSheet.qml") != nullptr; }, 3000);
        auto* shown = host.open("OwnerPinSetupSheet.qml");
        return shown ? static_cast<OwnerPinSetupController*>(shown->controller) : nullptr;
    }

    QString tokenA;
    QString storeId;
};

TEST_F(OwnerPinSetupTest, AnotherAccountIsRefusedAndTheHeldTokenComesBack)
{
    bindStore(storeId);
    auto result = showOwnerPinSetupSheet(host, pinServices());
    signIn("b@warung.id", "rahasia-b1");
    ASSERT_TRUE(test::waitFor(result));
    // An empty optional marks a setup that ended before its PIN sheet opened; a save gives true.
    EXPECT_FALSE(result.result().has_value());
    EXPECT_FALSE(host.open("OwnerPinSetupSheet.qml"));
    ASSERT_EQ(host.snackBars.size(), 1u);
    EXPECT_EQ(host.snackBars[0].first, "Akun ini bukan pemilik toko ini.");
    // B's sign-in must not leave B's token behind: the one held before the flow is put back.
    EXPECT_EQ(ownerToken(), tokenA);
    EXPECT_FALSE(test::await(dao.ownerLockOnce()));
}

TEST_F(OwnerPinSetupTest, TheStoresOwnerSetsThePinTwiceAndThePromptIsSettled)
{
    bindStore(storeId);
    test::await(dao.writeMeta("ownerPinPrompt", "1"));
    // Starting without a token means the one found at the end can only come from this sign-in.
    test::await(tokens.deleteOwnerToken());
    auto result = showOwnerPinSetupSheet(host, pinServices());
    signIn("a@warung.id", "rahasia-a1");
    OwnerPinSetupController* sheet = setupSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "Atur PIN pemilik");
    EXPECT_EQ(sheet->stageLabel(), "PIN pemilik");
    sheet->setNameText("   ");
    sheet->padCompleted("2468");
    EXPECT_TRUE(sheet->confirming());
    EXPECT_EQ(sheet->stageLabel(), "Ulangi PIN pemilik");
    // A mismatch in the second stage clears the digits but keeps the first entry: after 2468 and
    // then 2469, typing 2468 once more is enough to save.
    sheet->padCompleted("2469");
    EXPECT_EQ(sheet->error(), "PIN tidak cocok. Coba lagi.");
    EXPECT_EQ(sheet->pinValue(), "");
    EXPECT_TRUE(sheet->confirming());
    sheet->padChanged("2");
    EXPECT_EQ(sheet->error(), "");
    sheet->padCompleted("2468");
    ASSERT_TRUE(test::waitFor(result));
    EXPECT_EQ(result.result(), std::optional<bool>(true));
    const auto lock = test::await(dao.ownerLockOnce());
    ASSERT_TRUE(lock);
    // The name was set to three spaces, which counts as no name, so the default is stored.
    EXPECT_EQ(lock->ownerName, "Pemilik");
    EXPECT_TRUE(pinMatches(lock->pinVerifier, storeId, "2468"));
    EXPECT_FALSE(meta("ownerPinPrompt"));
    EXPECT_EQ(test::await(dao.readLocal("ownerPinPromptDismissed")), QString("1"));
    EXPECT_EQ(syncTriggers, 1);
    EXPECT_TRUE(ownerToken()); // A's new token stays
    EXPECT_NE(ownerToken(), tokenA);
}

// The sign-in itself succeeds, but with no "storeId" there is nothing to check ownership against.
// The flow stops with a general error and drops the token it had just obtained.
TEST_F(OwnerPinSetupTest, WithoutACloudStoreIdNothingIsSetUp)
{
    test::await(tokens.deleteOwnerToken());
    auto result = resetOwnerPin(host, pinServices(), QStringLiteral("Sari"));
    signIn("a@warung.id", "rahasia-a1");
    ASSERT_TRUE(test::waitFor(result));
    EXPECT_FALSE(result.result());
    ASSERT_EQ(host.snackBars.size(), 1u);
    EXPECT_EQ(host.snackBars[0].first, "Terjadi kesalahan. Coba lagi.");
    EXPECT_FALSE(ownerToken()); // there was none before
}

// Stops the reset at two points, first at the sign-in and then at the PIN sheet after a good
// sign-in. Neither may change the stored verifier.
TEST_F(OwnerPinSetupTest, ClosingTheSignInOrTheSheetLeavesTheOldPin)
{
    bindStore(storeId);
    setOwnerPin("Sari", "1234", storeId);
    auto closedSignIn = resetOwnerPin(host, pinServices(), QStringLiteral("Sari"));
    ASSERT_TRUE(waitUntil([&] { return host.open("OwnerAuthSheet.qml") != nullptr; }));
    host.dismiss(host.open("OwnerAuthSheet.qml"));
    ASSERT_TRUE(test::waitFor(closedSignIn));
    EXPECT_FALSE(closedSignIn.result());

    auto later = resetOwnerPin(host, pinServices(), QStringLiteral("Sari"));
    signIn("a@warung.id", "rahasia-a1");
    OwnerPinSetupController* sheet = setupSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "Ganti PIN pemilik");
    sheet->later();
    ASSERT_TRUE(test::waitFor(later));
    EXPECT_FALSE(later.result());
    const auto lock = test::await(dao.ownerLockOnce());
    EXPECT_TRUE(pinMatches(lock->pinVerifier, storeId, "1234"));
}

TEST_F(OwnerPinSetupTest, AChangeKeepsTheGivenNameAndAStoreWithoutIdCannotSave)
{
    OwnerPinServices services = pinServices();
    {
        OwnerPinSetupController sheet(services, true, std::nullopt);
        sheet.padCompleted("1111");
        sheet.padCompleted("1111");
        ASSERT_TRUE(waitUntil([&] { return !sheet.busy(); }));
        EXPECT_EQ(sheet.error(), "Terjadi kesalahan. Coba lagi."); // no "storeId"
        EXPECT_FALSE(test::await(dao.ownerLockOnce()));
    }
    bindStore(storeId);
    OwnerPinSetupController sheet(services, true, std::nullopt);
    // The spy is connected before the pad is used, so the close request that follows the save
    // can't be missed.
    QSignalSpy closed(&sheet, &SheetController::closeRequested);
    sheet.padCompleted("1111");
    sheet.padCompleted("1111");
    ASSERT_TRUE(waitUntil([&] { return closed.count() == 1; }));
    EXPECT_EQ(test::await(dao.ownerLockOnce())->ownerName, "Pemilik");
}

TEST_F(OwnerPinSetupTest, ClosingTheSheetDuringTheSaveStillSaves)
{
    bindStore(storeId);
    auto* sheet = new OwnerPinSetupController(pinServices(), false, std::nullopt);
    sheet->setNameText("  Bu Sari ");
    sheet->padCompleted("1357");
    sheet->padCompleted("1357");
    // Deletes the controller right after the confirming entry. The save must not depend on it, as
    // the remaining writes and the sync trigger still have to happen.
    delete sheet;
    ASSERT_TRUE(waitUntil([&] { return syncTriggers == 1; })); // the save's last step
    EXPECT_EQ(test::await(dao.readLocal("ownerPinPromptDismissed")), QString("1"));
    EXPECT_EQ(test::await(dao.ownerLockOnce())->ownerName, "Bu Sari");
}

} // namespace
} // namespace varnoq::testing
