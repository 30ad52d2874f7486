// The account form and the password reset page driven through their QML.
#include "features/auth/AuthFormController.h"
#include "features/auth/OwnerAuth.h"
#include "features/auth/OwnerAuthSheetController.h"
#include "features/auth/PasswordResetController.h"
#include "features/auth/QmlSheetHost.h"
#include "features/auth/tests/SignInFixture.h"
#include "features/auth/tests/UiSupport.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QQmlContext>
#include <QPointer>
#include <QSignalSpy>

#include <algorithm>

namespace varnoq::testing {
namespace {

// The application's sheet host, except that it keeps the controllers of
// closed sheets until it goes, so that a test can watch a call that outlives
// its sheet.
class KeepingSheetHost : public SheetHost {
public:
    // This host is no QObject, so a SheetHostGuard counts it as live for as long as it is held. It
    // must outlive the flows that use it.
    explicit KeepingSheetHost(QQuickItem* context)
        : _inner(context)
    {
    }
    ~KeepingSheetHost() override
    {
        // The entries are QPointers, so a controller deleted elsewhere in the meantime reads as
        // null and is skipped. deleteLater() only queues the deletion, so the controllers still
        // exist when _inner is destroyed after this body and finishes what is pending.
        for (const QPointer<SheetController>& controller : kept) {
            if (controller)
                controller->deleteLater();
        }
    }
    QFuture<QVariant> showSheet(const QUrl& content, SheetController* controller) override
    {
        return _inner.showSheet(content, controller);
    }
    QFuture<QVariant> showPage(const QUrl& content, SheetController* controller) override
    {
        return _inner.showPage(content, controller);
    }
    void showSnackBar(const QString& message, bool error) override { _inner.showSnackBar(message, error); }
    bool mounted() const override { return _inner.mounted(); }
    // Not passed on to _inner, whose release() would delete the controller after one second and
    // take the form away from the test.
    void release(SheetController* controller) override { kept.append(controller); }

    QList<QPointer<SheetController>> kept;

private:
    QmlSheetHost _inner;
};

class AuthUiTest : public SignInFixture {
protected:
    // The controller is set on the root context before the scene loads, because the bindings in
    // the body read formController while they are created. The body replaces %1 inside a full-size
    // background. Callers assert the result, since shown() has nothing to find in a scene that
    // failed to load.
    bool load(QmlScene& s, QObject* form, QSize size, const char* body)
    {
        s.engine().rootContext()->setContextProperty("formController", form);
        s.setSingleton("Motion", "enabled", false);
        const bool ok = s.load(QString(R"(import "qrc:/varnoq/features/auth/qml"
            Rectangle { color: Theme.pageBackground
                %1 })").arg(body),
            size);
        EXPECT_TRUE(ok) << s.errors().toStdString();
        if (ok)
            waitForStill(s);
        return ok;
    }
    // The margin is 24 on each side, so a parent 360 wide gives a form of 360 - 48 = 312, and wide
    // windows stop at 420. The 48 in contentHeight is the same margin above and below.
    static constexpr const char* kForm = R"(Flickable {
            anchors.fill: parent; contentHeight: form.implicitHeight + 48
            AuthForm { id: form; x: 24; y: 24; width: Math.min(420, parent.width - 48); form: formController } })";
    static constexpr const char* kReset = R"(PasswordResetScreen { anchors.fill: parent; controller: formController })";

    // Sends one key click per character to the window, so the text goes to whatever item has the
    // focus. toLatin1() turns characters outside Latin-1 into 0, so the text must stay within that
    // set.
    void type(QmlScene& s, const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(s.window(), c.toLatin1());
    }
};

TEST_F(AuthUiTest, RegisterByKeyboardThenTheCodeStage)
{
    // Each size gets a new form and scene, but the server stays. The same address can register
    // again in the second round because the first round never verifies it; a verified one would
    // switch the form to login.
    for (const QSize size : {kWide, kPhone}) {
        const QString tag = size == kWide ? "wide" : "phone";
        AuthFormController form(services(), AuthMode::registerAccount);
        QmlScene s;
        ASSERT_TRUE(load(s, &form, size, kForm));
        // The e-mail field has the focus; Enter moves on to the password.
        type(s, "sari@warung");
        QTest::keyClick(s.window(), Qt::Key_Return);
        // Six characters, below the minimum of 8.
        type(s, "pendek");
        clickAt(s, shown(s, "authPhone"));
        type(s, "0812");
        // All three fields are wrong now, and the focus returns to the first of them, the e-mail.
        clickAt(s, shown(s, "authSubmit"));
        EXPECT_EQ(form.emailError(), "Email tidak valid.");
        EXPECT_TRUE(showsText(s, "Kata sandi minimal 8 karakter."));
        EXPECT_TRUE(showsText(s, "Nomor WhatsApp tidak valid."));
        EXPECT_TRUE(shown(s, "authEmail")->hasActiveFocus());
        screenshot(s, "auth-register-errors-" + tag);

        type(s, ".id");
        EXPECT_EQ(form.emailError(), "");
        // Set through the controller, because typing would add to the short password already in
        // the field.
        form.setPassword("rahasia123");
        clickAt(s, shown(s, "authPhone"));
        // Appended to the "0812" already there, which makes "081256789".
        type(s, "56789");
        QTest::keyClick(s.window(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return form.codeSent() && !form.busy(); }));
        // The code stage is up once its field holds the keys.
        waitUntil([&] {
            QQuickItem* code = shown(s, "otpInput");
            return showsText(s, "Kirim ulang (60 dtk)") && code && code->hasActiveFocus();
        });
        // The wait above is not asserted, so a timeout shows up here.
        EXPECT_TRUE(showsText(s, "Kirim ulang (60 dtk)"));
        EXPECT_TRUE(showsText(s, form.devCodeText()));
        // A wrong code typed on the keyboard: the sixth digit sends it.
        const QString wrong = *form.devCode() == "000000" ? "111111" : "000000";
        type(s, wrong);
        // Waits for the end of the call as well as for the line, so that the click on the change
        // link does not meet a busy form.
        ASSERT_TRUE(waitUntil([&] { return !form.codeError().isEmpty() && !form.busy(); }));
        EXPECT_TRUE(showsText(s, "Kode salah atau sudah kedaluwarsa. Minta kode baru."));
        screenshot(s, "auth-code-error-" + tag);
        clickAt(s, shown(s, "authChangeEmail"));
        // Also leaves the address unverified on the server, which the next round needs.
        EXPECT_FALSE(form.codeSent());
    }
}

TEST_F(AuthUiTest, SignInErrorsAndTheFailureLine)
{
    server.createOwner("pemilik@warung.id", "rahasia123");
    for (const QSize size : {kWide, kPhone}) {
        const QString tag = size == kWide ? "wide" : "phone";
        AuthFormController form(services(), AuthMode::login);
        QmlScene s;
        ASSERT_TRUE(load(s, &form, size, kForm));
        // Pressed with both fields empty. The focus lands on the e-mail field, so the typing below
        // needs no click.
        clickAt(s, shown(s, "authSubmit"));
        screenshot(s, "auth-login-errors-" + tag);
        EXPECT_TRUE(showsText(s, "Isi kata sandi."));
        type(s, "pemilik@warung.id");
        QTest::keyClick(s.window(), Qt::Key_Tab);
        clickAt(s, shown(s, "authPassword"));
        type(s, "salah-sandi");
        QTest::keyClick(s.window(), Qt::Key_Return);
        // The failure line comes from the server's answer, unlike the field errors above, which
        // are there at once.
        ASSERT_TRUE(waitUntil([&] { return !form.failure().isEmpty() && !form.busy(); }));
        EXPECT_TRUE(showsText(s, "Email atau kata sandi salah. Periksa lalu coba lagi."));
        screenshot(s, "auth-login-failure-" + tag);
    }
}

// One input-method commit of six digits is one arrival: one completion.
TEST_F(AuthUiTest, SixDigitsCommittedAtOnceCompleteOnceAndMoreAreRefused)
{
    // The form only lends its code field here; the scene shows that field alone, without the rest
    // of the form.
    AuthFormController form(services(), AuthMode::registerAccount);
    QmlScene s;
    ASSERT_TRUE(load(s, &form, kWide, R"(OtpCodeField { objectName: "field"; width: 400; controller: formController.codeField
                                         Component.onCompleted: takeFocus() })"));
    QSignalSpy completed(form.codeField(), &OtpCodeFieldController::completed);
    QQuickItem* input = shown(s, "otpInput");
    ASSERT_TRUE(input);
    input->forceActiveFocus();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("123456"));
    // sendEvent() delivers the whole commit to the item directly, as a phone keyboard's autofill
    // would, and not as six key presses.
    QCoreApplication::sendEvent(input, &commit);
    waitUntil([&] { return form.codeField()->text() == "123456" && completed.count() > 0; });
    // Gives a second, queued completion the chance to arrive before the count is checked.
    flushQueued();
    EXPECT_EQ(form.codeField()->text(), "123456");
    EXPECT_EQ(completed.count(), 1);
    // A seventh digit is refused and must not push out one of the six.
    QTest::keyClick(s.window(), Qt::Key_7);
    EXPECT_EQ(form.codeField()->text(), "123456");
    // Backspace leaves "12345", the letter is refused, and the 9 then makes "123459": a new
    // arrival, so the second completion.
    QTest::keyClick(s.window(), Qt::Key_Backspace);
    QTest::keyClick(s.window(), Qt::Key_A);
    EXPECT_EQ(form.codeField()->text(), "12345");
    QTest::keyClick(s.window(), Qt::Key_9);
    EXPECT_EQ(completed.count(), 2);
    // The boxes count from 0, so this is the sixth; it stays active although all the digits are
    // in.
    EXPECT_EQ(shown(s, "otpBox5")->property("active").toBool(), true);
}

// A refused key leaves the code field bound to the form: "Kirim ulang"
// empties the code and the field alike, and the next digit starts a new code.
TEST_F(AuthUiTest, ARefusedKeyKeepsTheCodeFieldBoundSoAClearedCodeStaysCleared)
{
    for (const QSize size : {kWide, kPhone}) {
        AuthFormController form(services(), AuthMode::registerAccount);
        // The fields are filled through the controller, because this test is about the code field
        // only.
        form.setEmail("sari@warung.id");
        form.setPassword("rahasia123");
        form.setPhone("081234567890");
        QmlScene s;
        ASSERT_TRUE(load(s, &form, size, kForm));
        clickAt(s, shown(s, "authSubmit"));
        ASSERT_TRUE(waitUntil([&] { return form.codeSent() && !form.busy(); }));
        QQuickItem* input = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // Looked up again on each poll, because the input is shown only once the code stage is
            // up. It is kept outside the lambda for the checks below.
            input = shown(s, "otpInput");
            return input && input->hasActiveFocus();
        }));
        type(s, "12");
        // The refused key falls between accepted ones. Five digits are in afterwards, one short of
        // the six that would send the code.
        QTest::keyClick(s.window(), Qt::Key_A);
        type(s, "345");
        EXPECT_EQ(form.codeField()->text(), "12345");

        // Runs the whole wait down to 0, since the resend button is locked until then.
        for (int i = 0; i < 60; ++i)
            tickers.tickAll();
        // Held in a variable so that begin() and end() belong to the same list.
        const auto before = paths();
        const auto registers = std::count(before.begin(), before.end(), "/v1/auth/register");
        clickAt(s, shown(s, "authResend"));
        ASSERT_TRUE(waitUntil([&] {
            const auto sent = paths();
            // Compared with the earlier count, because the first submit, and in the second round
            // the whole first one, has already called this path.
            return !form.busy() && std::count(sent.begin(), sent.end(), "/v1/auth/register") == registers + 1;
        }));
        EXPECT_EQ(form.codeField()->text(), "");
        // Both sides are read: a field that had lost its binding would still show the old digits
        // while the controller is empty.
        EXPECT_EQ(input->property("text").toString(), "");
        clickAt(s, shown(s, "authCode"));
        type(s, "9");
        EXPECT_EQ(form.codeField()->text(), "9");
        EXPECT_EQ(input->property("text").toString(), "9");
        const auto sent = paths();
        // At no point were six digits in the field, so no code may have been sent.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "/v1/auth/verify-email"), 0);
    }
}

// The owner closes the sign-in sheet while its sign-in still runs: the
// caller hears "closed" at once, and the sign-in that succeeds afterwards
// stores no token (no caller has checked its account).
TEST_F(AuthUiTest, ClosingTheOwnerSheetDuringItsSignInStoresNoLateToken)
{
    server.createOwner("pemilik@warung.id", "rahasia123");
    for (const QSize size : {kWide, kPhone}) {
        QmlScene s;
        s.setSingleton("Motion", "enabled", false);
        ASSERT_TRUE(s.load("Rectangle { color: Theme.pageBackground }", size));
        // Created after the scene and so destroyed before it, while the window and the root item
        // still exist.
        KeepingSheetHost host(s.root());
        QFuture<std::optional<VerifyResult>> signedIn = showOwnerAuthSheet(host, services());
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* email = shown(s, "authEmail");
            return email && email->hasActiveFocus();
        }));
        type(s, "pemilik@warung.id");
        QTest::keyClick(s.window(), Qt::Key_Return);
        type(s, "rahasia123");
        // The server keeps this answer back until releaseHeld(), so the sheet is sure to close
        // first.
        server.holdNext("/v1/auth/login");
        QTest::keyClick(s.window(), Qt::Key_Return);
        // Waits until the request has reached the server; otherwise Escape could close the sheet
        // before the sign-in had begun.
        ASSERT_TRUE(waitUntil([&] { return server.handling("/v1/auth/login") == 1; }));

        QTest::keyClick(s.window(), Qt::Key_Escape);
        ASSERT_TRUE(test::waitFor(signedIn));
        // The future has a result, but it is an empty optional: the sheet was closed without a
        // sign-in.
        EXPECT_FALSE(signedIn.result());
        // The controller was released once its sheet had closed, and this host kept it instead of
        // deleting it.
        ASSERT_EQ(host.kept.size(), 1);
        auto* sheet = qobject_cast<OwnerAuthSheetController*>(host.kept.front().data());
        ASSERT_TRUE(sheet);
        // A QPointer, so that the wait below fails if the form is deleted early, instead of
        // reading freed memory.
        const QPointer<AuthFormController> form = sheet->form();
        // Closing the sheet does not end the call: it is still open on the server.
        EXPECT_TRUE(form->busy());

        server.releaseHeld();
        ASSERT_TRUE(waitUntil([&] { return form && !form->busy(); }));
        // This is where the owner sheet differs from a form used by itself, which stores its token
        // even when it is destroyed during the call.
        EXPECT_FALSE(ownerToken());
        EXPECT_EQ(accountChanges, 0);
        EXPECT_FALSE(form->done());
    }
}

// The same failure line coming back after an edit cleared it scrolls into
// view again, as a new one does.
TEST_F(AuthUiTest, TheSameFailureComingBackAfterItWasClearedScrollsIntoViewAgain)
{
    server.createOwner("pemilik@warung.id", "rahasia123");
    for (const QSize size : {kWide, kPhone}) {
        AuthFormController form(services(), AuthMode::login);
        QmlScene s;
        // The empty item, 900 high, pushes the form down, so the failure line comes into view only
        // if something scrolls to it.
        ASSERT_TRUE(load(s, &form, size, R"(Flickable {
            id: scroll; objectName: "scroll"; anchors.fill: parent; contentHeight: column.implicitHeight + 24
            Column { id: column; x: 24; width: Math.min(420, scroll.width - 48)
                Item { width: 1; height: 900 }
                AuthForm { width: column.width; form: formController } } })"));
        QQuickItem* scroll = shown(s, "scroll");
        ASSERT_TRUE(scroll);
        const auto lineShown = [&] {
            QQuickItem* line = shown(s, "authFailure");
            if (!line || form.busy())
                return false;
            const qreal top = line->mapToItem(scroll, QPointF(0, 0)).y();
            return top >= 0 && top + line->height() <= scroll->height() + 0.5;
        };
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* email = shown(s, "authEmail");
            return email && email->hasActiveFocus();
        }));
        type(s, "pemilik@warung.id");
        QTest::keyClick(s.window(), Qt::Key_Return);
        type(s, "salah-sandi");
        QTest::keyClick(s.window(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil(lineShown));
        const QString failure = form.failure();
        EXPECT_FALSE(failure.isEmpty());

        // Scrolled back up; an edit clears the line, the same wrong password
        // brings the same line back.
        scroll->setProperty("contentY", 0);
        // Proves that the line was really scrolled out; without it the last wait could pass
        // although nothing had scrolled.
        EXPECT_FALSE(lineShown());
        // The extra letter clears the line and Backspace restores the same wrong password, so the
        // server gives the same answer again.
        QTest::keyClick(s.window(), Qt::Key_X);
        EXPECT_TRUE(form.failure().isEmpty());
        QTest::keyClick(s.window(), Qt::Key_Backspace);
        QTest::keyClick(s.window(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil(lineShown));
        // Equal text is the point: the line must scroll into view although its words have not
        // changed since last time.
        EXPECT_EQ(form.failure(), failure);
    }
}

TEST_F(AuthUiTest, ResetStepsOnScreen)
{
    server.createOwner("pemilik@warung.id", "rahasia123");
    for (const QSize size : {kWide, kPhone}) {
        const QString tag = size == kWide ? "wide" : "phone";
        PasswordResetController page(services());
        QmlScene s;
        ASSERT_TRUE(load(s, &page, size, kReset));
        type(s, "pemilik@warung");
        QTest::keyClick(s.window(), Qt::Key_Return);
        EXPECT_TRUE(showsText(s, "Email tidak valid."));
        screenshot(s, "reset-email-error-" + tag);
        // Continues the text in the same field, turning "pemilik@warung" into a valid address.
        type(s, ".id");
        QTest::keyClick(s.window(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return page.codeSent() && !page.busy(); }));
        // Lets the step settle, so that the click below meets the button at its final place.
        waitForStill(s);
        screenshot(s, "reset-code-" + tag);
        clickAt(s, shown(s, "resetNext"));
        // True although no digit was typed: moving on does not check the code. Its length is
        // checked on saving, which brings the line below.
        EXPECT_TRUE(page.codeComplete());
        clickAt(s, shown(s, "resetSave"));
        EXPECT_TRUE(showsText(s, "Kode terdiri dari 6 angka."));
        screenshot(s, "reset-code-errors-" + tag);

        // A failed "Kirim ulang" shows its line in the code step.
        for (int i = 0; i < 60; ++i)
            tickers.tickAll();
        // Fails just the next request to this path; the first one, which opened the code step, has
        // already succeeded.
        server.failNext(500, "/v1/auth/password/reset-request");
        clickAt(s, shown(s, "resetResend"));
        ASSERT_TRUE(waitUntil([&] { return !page.busy() && !page.requestError().isEmpty(); }));
        EXPECT_TRUE(shown(s, "resetResendError"));
        screenshot(s, "reset-resend-failed-" + tag);
    }
}

// The owner sign-in sheet over a real window, with the reset page pushed
// over it and left by its back button.
TEST_F(AuthUiTest, OwnerSignInSheetWithTheResetPageOverIt)
{
    server.createOwner("pemilik@warung.id", "rahasia123");
    for (const QSize size : {kWide, kPhone}) {
        const QString tag = size == kWide ? "wide" : "phone";
        QmlScene s;
        s.setSingleton("Motion", "enabled", false);
        ASSERT_TRUE(s.load("Rectangle { color: Theme.pageBackground }", size));
        // Declared after the scene, so it goes first and can still finish what is open while the
        // window exists.
        QmlSheetHost host(s.root());
        QFuture<std::optional<VerifyResult>> signedIn = showOwnerAuthSheet(host, services());
        ASSERT_TRUE(waitUntil([&] { return shown(s, "authEmail") != nullptr; }));
        waitForStill(s);
        type(s, "pemilik@warung.id");
        QTest::keyClick(s.window(), Qt::Key_Return);
        type(s, "salah-sandi");
        QTest::keyClick(s.window(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return showsText(s, "Email atau kata sandi salah. Periksa lalu coba lagi."); }));
        screenshot(s, "owner-auth-failure-" + tag);

        clickAt(s, shown(s, "authForgot"));
        ASSERT_TRUE(waitUntil([&] { return shown(s, "resetEmail") != nullptr; }));
        screenshot(s, "reset-page-over-sheet-" + tag);
        clickAt(s, shown(s, "resetBack"));
        // The page must be gone before the sheet under it is used again.
        ASSERT_TRUE(waitUntil([&] { return shown(s, "resetEmail") == nullptr; }));
        waitForStill(s);
        flushQueued();
        // The page and the sheet wait on separate futures, so leaving the page must not finish the
        // sign-in.
        EXPECT_FALSE(signedIn.isFinished());

        clickAt(s, shown(s, "authPassword"));
        // Selects what the field still holds, so that the right password replaces it instead of
        // being added to it.
        QTest::keyClick(s.window(), Qt::Key_A, Qt::ControlModifier);
        type(s, "rahasia123");
        QTest::keyClick(s.window(), Qt::Key_Return);
        ASSERT_TRUE(test::waitFor(signedIn));
        // The first assert says that the future has finished, this one that it holds a sign-in;
        // the next line dereferences it.
        ASSERT_TRUE(signedIn.result());
        EXPECT_EQ(ownerToken(), signedIn.result()->token);
        // The sheet has closed before the scene goes.
        waitUntil([&] { return shown(s, "authEmail") == nullptr; });
        waitForStill(s);
    }
}

} // namespace
} // namespace varnoq::testing
