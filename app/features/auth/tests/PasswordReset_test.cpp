/*
 * Drives the password reset from the emailed code to a saved new password against the loopback
 * server. Most tests begin with atCodeStep, then type into the code field and check the error
 * lines, the requests received and the countdown. Replies arrive through the event loop, so a test
 * waits with idle before it reads an outcome that depends on the server.
 */
#include "features/auth/PasswordResetController.h"

#include "features/auth/tests/SignInFixture.h"

#include <QSignalSpy>

namespace varnoq::testing {
namespace {

class PasswordResetTest : public SignInFixture {
protected:
    PasswordResetTest() { server.createOwner("pemilik@warung.id", "rahasia123"); }

    bool idle(PasswordResetController& r) { return waitUntil([&] { return !r.busy(); }); }

    // The page with the code sent to the owner's address.
    std::unique_ptr<PasswordResetController> atCodeStep()
    {
        auto r = std::make_unique<PasswordResetController>(services());
        // The spaces let tests tell the trimmed address in email() from the raw text in
        // emailText().
        r->setEmailText(" pemilik@warung.id ");
        r->request();
        EXPECT_TRUE(idle(*r));
        EXPECT_TRUE(r->codeSent());
        return r;
    }
};

TEST_F(PasswordResetTest, TheSixthDigitAsksForThePasswordThenTheResetCloses)
{
    auto r = atCodeStep();
    EXPECT_EQ(r->email(), "pemilik@warung.id");
    EXPECT_EQ(r->sentText(), "Kode dikirim ke pemilik@warung.id. Masukkan kodenya di bawah.");
    const QString devCode = r->devCodeText().mid(QStringLiteral("Kode demo: ").size());
    ASSERT_EQ(devCode.size(), 6);
    EXPECT_EQ(r->resendLabel(), "Kirim ulang (60 dtk)");
    EXPECT_FALSE(r->codeComplete());

    QSignalSpy finished(r.get(), &SheetController::closeRequested);
    r->codeField()->setText(devCode);
    EXPECT_TRUE(r->codeComplete());
    EXPECT_EQ(r->resetError(), "Kata sandi minimal 8 karakter.");
    // The sixth digit with no new password ends at the length message, before a reset request goes
    // out.
    EXPECT_FALSE(server.lastRequest("/v1/auth/password/reset/"));

    r->setNewPassword("sandi-baru-1");
    r->reset();
    ASSERT_TRUE(idle(*r));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).value<QVariant>().toBool());
    EXPECT_NO_THROW(test::await(api->login("pemilik@warung.id", "sandi-baru-1")));
    EXPECT_FALSE(ownerToken()); // the page never signs in
}

TEST_F(PasswordResetTest, AWrongCodeEmptiesTheNewPasswordAndKeepsTheCode)
{
    auto r = atCodeStep();
    const QString devCode = r->devCodeText().right(6);
    // Gives a code sure to differ from the real one: 000000, or 111111 when the real one is
    // 000000.
    const QString wrong = devCode == "000000" ? "111111" : "000000";
    // The password goes in between the fifth and sixth digits, so the last digit finds both parts
    // filled and sends the reset without a call to reset().
    r->codeField()->setText(wrong.left(5));
    r->setNewPassword("sandi-baru-1");
    r->codeField()->setText(wrong);
    ASSERT_TRUE(idle(*r));
    EXPECT_EQ(r->codeError(), "Kode salah atau sudah kedaluwarsa. Minta kode baru.");
    EXPECT_EQ(r->codeField()->text(), wrong);
    EXPECT_EQ(r->newPassword(), "");
    EXPECT_TRUE(r->codeSent());
}

TEST_F(PasswordResetTest, NextShowsThePasswordPartAndTheCodeIsCheckedOnSave)
{
    auto r = atCodeStep();
    r->codeField()->setText("123");
    // Opens the password part with only three digits typed, so codeComplete() here does not mean
    // six digits.
    r->proceed();
    EXPECT_TRUE(r->codeComplete());
    r->setNewPassword("sandi-baru-1");
    // Drops the request atCodeStep made for the code, so an empty list below shows that reset()
    // sent nothing.
    server.clearRequests();
    r->reset();
    EXPECT_EQ(r->codeError(), "Kode terdiri dari 6 angka.");
    EXPECT_TRUE(server.requests().empty());
    r->codeField()->setText("12");
    EXPECT_FALSE(r->codeComplete()); // the next edit computes it again
}

TEST_F(PasswordResetTest, ChangeEmailClearsTheCodeStepButNotTheAddress)
{
    auto r = atCodeStep();
    r->codeField()->setText("12");
    r->setNewPassword("abc");
    r->changeEmail();
    EXPECT_FALSE(r->codeSent());
    EXPECT_EQ(r->codeField()->text(), "");
    EXPECT_EQ(r->newPassword(), "");
    EXPECT_EQ(r->devCodeText(), "");
    EXPECT_EQ(r->resendSeconds(), 0);
    // The countdown's ticker must stop too; a zero in resendSeconds() alone would not show that.
    EXPECT_EQ(tickers.running(), 0);
    EXPECT_EQ(r->emailText(), " pemilik@warung.id ");
}

TEST_F(PasswordResetTest, BadAddressesAndFailedRequestsShowTheirLine)
{
    PasswordResetController r(services());
    r.setEmailText("pemilik@warung");
    r.request();
    EXPECT_EQ(r.requestError(), "Email tidak valid.");
    EXPECT_TRUE(server.requests().empty());

    r.setEmailText("pemilik@warung.id");
    server.failNext(503, "/v1/auth/password/reset-request");
    r.request();
    ASSERT_TRUE(idle(r));
    EXPECT_EQ(r.requestError(), "Terjadi gangguan di server. Coba lagi.");
    EXPECT_FALSE(r.codeSent());
}

TEST_F(PasswordResetTest, AFailedResendInTheCodeStepShowsItsLineThere)
{
    auto r = atCodeStep();
    // One round is one second of the countdown, so 60 rounds bring it from 60 to 0 and allow a
    // resend.
    for (int i = 0; i < 60; ++i)
        tickers.tickAll();
    ASSERT_TRUE(r->canResend());
    server.failNext(500, "/v1/auth/password/reset-request");
    r->request();
    ASSERT_TRUE(idle(*r));
    EXPECT_TRUE(r->codeSent());
    // A failed resend starts no new countdown, so the next request can follow at once; its success
    // clears the error and starts again from 60.
    EXPECT_EQ(r->resendSeconds(), 0);
    EXPECT_NE(r->requestError(), ""); // the code step shows it (see the QML test)
    r->request();
    ASSERT_TRUE(idle(*r));
    EXPECT_EQ(r->requestError(), "");
    EXPECT_EQ(r->resendSeconds(), 60);
}

} // namespace
} // namespace varnoq::testing
