/*
 * Drives the account form's controller and its code field without QML, against the fixture's
 * server. A test fills the fields, calls submit() or completes the code, waits with idle() until
 * the call is over, and then compares the form's lines, the requests the server saw and the stored
 * token. The resend wait advances through tickAll(), so no test waits a real minute.
 */
#include "features/auth/AuthFormController.h"

#include "Haptics.h"
#include "features/auth/tests/SignInFixture.h"

#include <QPointer>
#include <QPromise>
#include <QSignalSpy>

namespace varnoq::testing {
namespace {

// The tokens are collected in the fixture and not in the form, so a test can still read them after
// it has destroyed the form.
class AuthFormTest : public SignInFixture {
protected:
    std::unique_ptr<AuthFormController> form(AuthMode mode, AuthPrimaryActionHolder* primary = nullptr,
        std::function<QFuture<bool>()> reset = {})
    {
        auto f = std::make_unique<AuthFormController>(services(), mode, primary, std::move(reset));
        QObject::connect(f.get(), &AuthFormController::authenticated, f.get(),
            [this](const VerifyResult& r) { authenticated.push_back(r.token); });
        return f;
    }
    // The result of waitUntil is passed on; tests assert it before they read the outcome of a
    // call.
    bool idle(AuthFormController& f) { return waitUntil([&] { return !f.busy(); }); }

    std::vector<QString> authenticated;
};

TEST_F(AuthFormTest, RegisterThenTheSixthDigitVerifiesAndStoresTheOwnerToken)
{
    auto f = form(AuthMode::registerAccount);
    EXPECT_EQ(f->label(), "Daftar");
    // The request body below has the address without these spaces, so the form trims it before
    // sending.
    f->setEmail("  sari@warung.id ");
    f->setPassword("rahasia1"); // exactly 8 characters
    f->setPhone("0812-3456");
    f->submit();
    // Checked straight after submit(): the form turns busy within the call, not in a later event.
    EXPECT_TRUE(f->busy());
    EXPECT_EQ(f->buttonText(), "Memproses…");
    ASSERT_TRUE(idle(*f));
    EXPECT_EQ(server.lastRequest("/v1/auth/register")->body,
        R"({"email":"sari@warung.id","password":"rahasia1","phone":"0812-3456"})");
    ASSERT_TRUE(f->codeSent());
    EXPECT_EQ(f->label(), "Verifikasi email");
    EXPECT_EQ(f->codeSentText(), "Kode dikirim ke sari@warung.id. Buka email lalu masukkan kodenya.");
    // Asserted, because the optional is dereferenced on the next line.
    ASSERT_TRUE(f->devCode());
    EXPECT_EQ(f->devCodeText(), "Kode demo: " + *f->devCode());
    EXPECT_EQ(f->resendLabel(), "Kirim ulang (60 dtk)");
    EXPECT_FALSE(f->canResend());

    // Typed digit by digit: the sixth one sends.
    const QString code = *f->devCode();
    // left(i) is the text a field holds after i keystrokes. At i = 6 the field completes and the
    // form becomes busy without a submit().
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(f->codeField()->setText(code.left(i)));
    EXPECT_TRUE(f->busy());
    ASSERT_TRUE(idle(*f));
    ASSERT_EQ(authenticated.size(), 1u);
    EXPECT_EQ(ownerToken(), authenticated[0]);
    EXPECT_EQ(accountChanges, 1);
    EXPECT_TRUE(f->done());

    // Done: a second completion or a tap sends nothing.
    server.clearRequests();
    // The text goes down to five digits first, because setting the same six again would not count
    // as a new completion.
    f->codeField()->setText(code.left(5));
    f->codeField()->setText(code);
    f->submit();
    // Lets queued work run, so that a request sent late would still be seen by the next check.
    flushQueued();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(authenticated.size(), 1u);
}

TEST_F(AuthFormTest, FieldChecksShowTheirLinesMoveTheFocusAndSendNothing)
{
    struct Case {
        AuthMode mode;
        const char* email;
        const char* password;
        const char* phone;
        const char* emailError;
        const char* passwordError;
        const char* phoneError;
        const char* focus;
    };
    // The values sit next to the limits: "1234567" has 7 characters and fails where "12345678"
    // passes, and " 0812345 " has 7 digits and fails although the spaces make it 9 characters,
    // while "08123456" passes. The login rows show that neither the length of the password nor the
    // phone is checked there. Where several fields are wrong, each shows its line and the focus
    // goes to the first in the order e-mail, password, phone.
    const Case cases[] = {
        {AuthMode::login, "sari@warung", "x", "", "Email tidak valid.", "", "", "email"},
        {AuthMode::login, "sari warung@x.id", "", "", "Email tidak valid.", "Isi kata sandi.", "", "email"},
        {AuthMode::login, "sari@warung.id", "", "", "", "Isi kata sandi.", "", "password"},
        {AuthMode::registerAccount, "sari@warung.id", "1234567", "08123456", "", "Kata sandi minimal 8 karakter.", "",
            "password"},
        {AuthMode::registerAccount, "sari@warung.id", "12345678", " 0812345 ", "", "", "Nomor WhatsApp tidak valid.",
            "phone"},
        {AuthMode::registerAccount, "@warung.id", "1234567", "1", "Email tidak valid.", "Kata sandi minimal 8 karakter.",
            "Nomor WhatsApp tidak valid.", "email"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows share the same checks.
        SCOPED_TRACE(std::string(c.email) + " / " + c.password);
        auto f = form(c.mode);
        // Created before submit(), which asks for the focus while it runs.
        QSignalSpy focus(f.get(), &AuthFormController::focusRequested);
        f->setEmail(c.email);
        f->setPassword(c.password);
        f->setPhone(c.phone);
        f->submit();
        // Not busy right after submit() means that the form stopped at its own checks.
        EXPECT_FALSE(f->busy());
        EXPECT_EQ(f->emailError(), c.emailError);
        EXPECT_EQ(f->passwordError(), c.passwordError);
        EXPECT_EQ(f->phoneError(), c.phoneError);
        // One request even when three fields are wrong; asserted because at(0) is read next.
        ASSERT_EQ(focus.count(), 1);
        EXPECT_EQ(focus.at(0).at(0).toString(), c.focus);
    }
    flushQueued();
    // Checked once after the loop, so it covers all the rows together.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AuthFormTest, SignInStoresTheTokenAndAWrongPasswordShowsOneLine)
{
    server.createOwner("pemilik@warung.id", "rahasia123");
    auto f = form(AuthMode::login);
    // The spy listens to the shared Haptics instance, so it is set up before the sign-in that
    // should play.
    QSignalSpy haptics(Haptics::instance(), &Haptics::played);
    f->setEmail("pemilik@warung.id");
    f->setPassword("salah sekali");
    f->submit();
    ASSERT_TRUE(idle(*f));
    EXPECT_EQ(f->failure(), "Email atau kata sandi salah. Periksa lalu coba lagi.");
    ASSERT_EQ(haptics.count(), 1);
    EXPECT_EQ(haptics.at(0).at(0).value<Haptics::Kind>(), Haptics::MediumImpact);
    // A refused sign-in must leave the store empty.
    EXPECT_FALSE(ownerToken());

    // Any edit removes the line; a password with spaces is sent as typed.
    f->setPassword(" rahasia123");
    EXPECT_EQ(f->failure(), "");
    f->submit();
    ASSERT_TRUE(idle(*f));
    // The leading space is still in the body. This attempt fails as well, which the single token
    // at the end confirms.
    EXPECT_EQ(server.lastRequest("/v1/auth/login")->body, R"({"email":"pemilik@warung.id","password":" rahasia123"})");
    f->setPassword("rahasia123");
    f->submit();
    ASSERT_TRUE(idle(*f));
    // Three submits but one token: the two wrong passwords never reached authenticated.
    ASSERT_EQ(authenticated.size(), 1u);
    EXPECT_EQ(ownerToken(), authenticated[0]);
}

TEST_F(AuthFormTest, ServerAnswersSwitchTheModeWithAHint)
{
    // Registered but never verified: signing in switches to register.
    ASSERT_TRUE(test::waitFor(api->registerAccount("baru@warung.id", "rahasia123", "081234567")));
    // The account above was made through the API and its code never entered, so it exists
    // unverified when this form signs in.
    auto f = form(AuthMode::login);
    QSignalSpy switched(f.get(), &AuthFormController::modeSwitched);
    f->setEmail("baru@warung.id");
    f->setPassword("rahasia123");
    f->submit();
    ASSERT_TRUE(idle(*f));
    EXPECT_EQ(f->mode(), AuthMode::registerAccount);
    EXPECT_EQ(f->failure(), "Email ini belum diverifikasi. Daftar dengan email yang sama untuk meminta kode baru.");
    ASSERT_EQ(switched.count(), 1);
    f->setCallerMode(AuthMode::registerAccount); // the tabs echo the switch: nothing changes
    // The hint must survive the echo, or it would vanish before anyone could read it.
    EXPECT_NE(f->failure(), "");

    // A verified e-mail on register switches to login.
    server.createOwner("lama@warung.id", "rahasia123");
    // A second form, because the first one has already moved to register.
    auto g = form(AuthMode::registerAccount);
    g->setEmail("lama@warung.id");
    g->setPassword("rahasia123");
    g->setPhone("081234567");
    g->submit();
    ASSERT_TRUE(idle(*g));
    EXPECT_EQ(g->mode(), AuthMode::login);
    // No code stage opens for an address that already has a verified account.
    EXPECT_FALSE(g->codeSent());
    EXPECT_EQ(g->failure(), "Email ini sudah terdaftar. Masukkan kata sandi, lalu ketuk Masuk.");
    // Drops the last letter, so the text really changes.
    g->setEmail("lama@warung.i");
    EXPECT_EQ(g->failure(), ""); // typing removes the hint too
}

TEST_F(AuthFormTest, AWrongCodeKeepsTheDigitsUntilTheyAreEdited)
{
    auto f = form(AuthMode::registerAccount);
    f->setEmail("sari@warung.id");
    f->setPassword("rahasia123");
    f->setPhone("081234567");
    f->submit();
    ASSERT_TRUE(idle(*f));
    const QString right = *f->devCode();
    // Picks a code that can't match: if the right one happens to be 000000 the test sends 111111,
    // otherwise 000000.
    const QString wrong = right == "000000" ? "111111" : "000000";
    f->codeField()->setText(wrong); // pasted at once
    ASSERT_TRUE(idle(*f));
    EXPECT_EQ(f->codeError(), "Kode salah atau sudah kedaluwarsa. Minta kode baru.");
    EXPECT_EQ(f->codeField()->text(), wrong);
    // A wrong code is reported at the code field alone; the general failure line stays empty.
    EXPECT_EQ(f->failure(), "");

    // Too short from the button: the local line, nothing sent.
    server.clearRequests();
    // Going from six digits to two is an edit, so the earlier error line disappears before the
    // button is pressed.
    f->codeField()->setText("12");
    EXPECT_EQ(f->codeError(), "");
    f->submit();
    EXPECT_EQ(f->codeError(), "Kode terdiri dari 6 angka.");
    EXPECT_TRUE(server.requests().empty());

    // Six digits arriving at once complete the field, so this sends the code without a submit().
    f->codeField()->setText(right);
    ASSERT_TRUE(idle(*f));
    EXPECT_EQ(authenticated.size(), 1u);
}

TEST_F(AuthFormTest, ResendCountsDownSixtyTicksAndRestartsOnlyOnSuccess)
{
    auto f = form(AuthMode::registerAccount);
    f->setEmail("sari@warung.id");
    f->setPassword("rahasia123");
    f->setPhone("081234567");
    f->submit();
    ASSERT_TRUE(idle(*f));
    ASSERT_EQ(tickers.running(), 1);
    // 60 - 59 = 1, so the button is still locked here; the tick after the loop brings 0 and
    // unlocks it.
    for (int i = 0; i < 59; ++i)
        tickers.tickAll();
    EXPECT_EQ(f->resendLabel(), "Kirim ulang (1 dtk)");
    EXPECT_FALSE(f->canResend());
    tickers.tickAll();
    EXPECT_EQ(f->resendLabel(), "Kirim ulang");
    EXPECT_TRUE(f->canResend());
    // The countdown gives up its ticker at 0 and does not keep ticking unseen.
    EXPECT_EQ(tickers.running(), 0);

    // A failed resend leaves the countdown at 0 and shows the line.
    server.failNext(500, "/v1/auth/register");
    f->sendCode();
    ASSERT_TRUE(idle(*f));
    // A failed request must not start a new wait, or the person would have to sit through 60
    // seconds without having received a code.
    EXPECT_EQ(f->resendSeconds(), 0);
    EXPECT_NE(f->failure(), "");
    // The earlier code may still be entered, so the code stage stays open.
    EXPECT_TRUE(f->codeSent());

    f->sendCode();
    ASSERT_TRUE(idle(*f));
    EXPECT_EQ(f->resendSeconds(), 60);

    // Leaving the code stage stops the countdown; the fields keep their text.
    f->changeEmail();
    EXPECT_FALSE(f->codeSent());
    EXPECT_EQ(f->resendSeconds(), 0);
    // Checked besides the seconds, because a ticker left running would go on counting for a stage
    // that is gone.
    EXPECT_EQ(tickers.running(), 0);
    EXPECT_EQ(f->email(), "sari@warung.id");
    EXPECT_EQ(f->phone(), "081234567");
    EXPECT_FALSE(f->devCode());
}

TEST_F(AuthFormTest, AnOutsideFooterGetsTheButtonAndTheFailureLine)
{
    // Declared before the form, so it is destroyed after the form that was given its address.
    AuthPrimaryActionHolder footer;
    auto f = form(AuthMode::registerAccount, &footer);
    EXPECT_EQ(footer.label(), "Daftar");
    EXPECT_FALSE(footer.busy());
    f->setEmail("sari@warung.id");
    f->setPassword("rahasia123");
    f->setPhone("081234567");
    footer.press();
    // The footer follows the form's state within the press itself, which is what makes the second
    // press below harmless.
    EXPECT_TRUE(footer.busy());
    footer.press(); // does nothing while busy
    ASSERT_TRUE(idle(*f));
    EXPECT_EQ(footer.label(), "Verifikasi email");
    // Two presses, one request.
    EXPECT_EQ(server.requests().size(), 1u);

    f->setCallerMode(AuthMode::login); // the onboarding tabs moved
    EXPECT_EQ(f->mode(), AuthMode::login);
    EXPECT_FALSE(f->codeSent());
    EXPECT_EQ(footer.label(), "Masuk");
    // Only the password is set: the e-mail typed for registering is still there after the change
    // of mode.
    f->setPassword("salah-salah");
    footer.press();
    ASSERT_TRUE(idle(*f));
    EXPECT_EQ(footer.error(), "Email atau kata sandi salah. Periksa lalu coba lagi.");
}

TEST_F(AuthFormTest, AFormClosedDuringSignInStillStoresTheToken)
{
    server.createOwner("pemilik@warung.id", "rahasia123");
    // The delay makes sure that the answer arrives after the form has been destroyed below.
    server.delayNext(std::chrono::milliseconds(150), "/v1/auth/login");
    auto f = form(AuthMode::login);
    f->setEmail("pemilik@warung.id");
    f->setPassword("rahasia123");
    f->submit();
    f.reset();
    ASSERT_TRUE(waitUntil([&] { return ownerToken().has_value(); }));
    // The signal's sender is gone, so nobody is told, although the token is stored and the account
    // data is refreshed.
    EXPECT_TRUE(authenticated.empty());
    EXPECT_EQ(accountChanges, 1);
}

TEST_F(AuthFormTest, ReturningFromAPasswordResetEmptiesOnlyThePassword)
{
    // Stands for the reset page. The callback starts the promise inside openPasswordReset(), so
    // the result can be added only after that call.
    QPromise<bool> page;
    auto f = form(AuthMode::login, nullptr, [&] {
        page.start();
        return page.future();
    });
    f->setEmail("pemilik@warung.id");
    f->setPassword("lupa");
    f->openPasswordReset();
    page.addResult(true);
    page.finish();
    // Waits instead of checking at once, because the form may react to the finished future in a
    // later event.
    ASSERT_TRUE(waitUntil([&] { return f->password().isEmpty(); }));
    EXPECT_EQ(f->email(), "pemilik@warung.id");
}

TEST(OtpCodeFieldTest, DigitsOnlyAtMostSixAndOneCompletionPerArrival)
{
    OtpCodeFieldController field;
    QSignalSpy completed(&field, &OtpCodeFieldController::completed);
    // Refused text returns false and leaves the field as it was, hence the empty text below.
    EXPECT_FALSE(field.setText("12a"));
    EXPECT_FALSE(field.setText("１２")); // full-width digits are no digits here
    EXPECT_EQ(field.text(), "");
    EXPECT_TRUE(field.setText("123456")); // pasted at once
    EXPECT_EQ(completed.count(), 1);
    // Seven digits are refused as a whole and not cut to six.
    EXPECT_FALSE(field.setText("1234567"));
    EXPECT_EQ(field.text(), "123456");
    // The same text is accepted but is no new arrival, so the count stays at 1. Falling to five
    // digits and rising to six again makes it 2.
    EXPECT_TRUE(field.setText("123456"));
    EXPECT_EQ(completed.count(), 1);
    field.setText("12345");
    field.setText("123459");
    EXPECT_EQ(completed.count(), 2);
}

TEST(OtpCodeFieldTest, BoxesStayBetween36And56AndTheLastBoxStaysActive)
{
    // Of the width, 50 is taken off and the rest shared by six boxes: 290 gives 240 / 6 = 40. A
    // width of 200 would give 25 and is raised to 36; 1000 would give about 158 and is cut to 56.
    EXPECT_DOUBLE_EQ(OtpCodeFieldController::boxWidth(200), 36);
    EXPECT_DOUBLE_EQ(OtpCodeFieldController::boxWidth(50 + 6 * 40), 40);
    EXPECT_DOUBLE_EQ(OtpCodeFieldController::boxWidth(1000), 56);
    EXPECT_EQ(OtpCodeFieldController::activeIndex(0, true), 0);
    // With all six digits in, index 6 would lie past the last box, so it is held at 5.
    EXPECT_EQ(OtpCodeFieldController::activeIndex(6, true), 5);
    EXPECT_EQ(OtpCodeFieldController::activeIndex(3, false), -1);
}

} // namespace
} // namespace varnoq::testing
