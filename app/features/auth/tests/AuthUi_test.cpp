// The account form and the password reset page driven through their QML.
#include "features/auth/AuthFormController.h"
#include "features/auth/OwnerAuth.h"
#include "features/auth/PasswordResetController.h"
#include "features/auth/QmlSheetHost.h"
#include "features/auth/tests/SignInFixture.h"
#include "features/auth/tests/UiSupport.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QQmlContext>
#include <QSignalSpy>

namespace varnoq::testing {
namespace {

class AuthUiTest : public SignInFixture {
protected:
    bool load(QmlScene& s, QObject* form, QSize size, const char* body)
    {
        s.engine().rootContext()->setContextProperty("formController", form);
        s.setSingleton("Motion", "enabled", false);
        const bool ok = s.load(QString(R"(import "qrc:/varnoq/features/auth/qml"
            Rectangle { color: Theme.pageBackground
                %1 })").arg(body),
            size);
        EXPECT_TRUE(ok) << s.errors().toStdString();
        s.settle(100);
        return ok;
    }
    static constexpr const char* kForm = R"(Flickable {
            anchors.fill: parent; contentHeight: form.implicitHeight + 48
            AuthForm { id: form; x: 24; y: 24; width: Math.min(420, parent.width - 48); form: formController } })";
    static constexpr const char* kReset = R"(PasswordResetScreen { anchors.fill: parent; controller: formController })";

    void type(QmlScene& s, const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(s.window(), c.toLatin1());
    }
};

TEST_F(AuthUiTest, RegisterByKeyboardThenTheCodeStage)
{
    for (const QSize size : {kWide, kPhone}) {
        const QString tag = size == kWide ? "wide" : "phone";
        AuthFormController form(services(), AuthMode::registerAccount);
        QmlScene s;
        ASSERT_TRUE(load(s, &form, size, kForm));
        // The e-mail field has the focus; Enter moves on to the password.
        type(s, "sari@warung");
        QTest::keyClick(s.window(), Qt::Key_Return);
        type(s, "pendek");
        clickAt(s, shown(s, "authPhone"));
        type(s, "0812");
        clickAt(s, shown(s, "authSubmit"));
        EXPECT_EQ(form.emailError(), "Email tidak valid.");
        EXPECT_TRUE(showsText(s, "Kata sandi minimal 8 karakter."));
        EXPECT_TRUE(showsText(s, "Nomor WhatsApp tidak valid."));
        EXPECT_TRUE(shown(s, "authEmail")->hasActiveFocus());
        screenshot(s, "auth-register-errors-" + tag);

        type(s, ".id");
        EXPECT_EQ(form.emailError(), "");
        form.setPassword("rahasia123");
        clickAt(s, shown(s, "authPhone"));
        type(s, "56789");
        QTest::keyClick(s.window(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return form.codeSent() && !form.busy(); }));
        s.settle(60);
        EXPECT_TRUE(showsText(s, "Kirim ulang (60 dtk)"));
        EXPECT_TRUE(showsText(s, form.devCodeText()));
        // A wrong code typed on the keyboard: the sixth digit sends it.
        const QString wrong = *form.devCode() == "000000" ? "111111" : "000000";
        type(s, wrong);
        ASSERT_TRUE(waitUntil([&] { return !form.codeError().isEmpty() && !form.busy(); }));
        EXPECT_TRUE(showsText(s, "Kode salah atau sudah kedaluwarsa. Minta kode baru."));
        screenshot(s, "auth-code-error-" + tag);
        clickAt(s, shown(s, "authChangeEmail"));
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
        clickAt(s, shown(s, "authSubmit"));
        screenshot(s, "auth-login-errors-" + tag);
        EXPECT_TRUE(showsText(s, "Isi kata sandi."));
        type(s, "pemilik@warung.id");
        QTest::keyClick(s.window(), Qt::Key_Tab);
        clickAt(s, shown(s, "authPassword"));
        type(s, "salah-sandi");
        QTest::keyClick(s.window(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !form.failure().isEmpty() && !form.busy(); }));
        EXPECT_TRUE(showsText(s, "Email atau kata sandi salah. Periksa lalu coba lagi."));
        screenshot(s, "auth-login-failure-" + tag);
    }
}

// One input-method commit of six digits is one arrival: one completion.
TEST_F(AuthUiTest, SixDigitsCommittedAtOnceCompleteOnceAndMoreAreRefused)
{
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
    QCoreApplication::sendEvent(input, &commit);
    s.settle(30);
    EXPECT_EQ(form.codeField()->text(), "123456");
    EXPECT_EQ(completed.count(), 1);
    QTest::keyClick(s.window(), Qt::Key_7);
    EXPECT_EQ(form.codeField()->text(), "123456");
    QTest::keyClick(s.window(), Qt::Key_Backspace);
    QTest::keyClick(s.window(), Qt::Key_A);
    EXPECT_EQ(form.codeField()->text(), "12345");
    QTest::keyClick(s.window(), Qt::Key_9);
    EXPECT_EQ(completed.count(), 2);
    EXPECT_EQ(shown(s, "otpBox5")->property("active").toBool(), true);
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
        type(s, ".id");
        QTest::keyClick(s.window(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return page.codeSent() && !page.busy(); }));
        s.settle(60);
        screenshot(s, "reset-code-" + tag);
        clickAt(s, shown(s, "resetNext"));
        EXPECT_TRUE(page.codeComplete());
        clickAt(s, shown(s, "resetSave"));
        EXPECT_TRUE(showsText(s, "Kode terdiri dari 6 angka."));
        screenshot(s, "reset-code-errors-" + tag);

        // A failed "Kirim ulang" shows its line in the code step.
        for (int i = 0; i < 60; ++i)
            tickers.tickAll();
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
        QmlSheetHost host(s.root());
        QFuture<std::optional<VerifyResult>> signedIn = showOwnerAuthSheet(host, services());
        ASSERT_TRUE(waitUntil([&] { return shown(s, "authEmail") != nullptr; }));
        s.settle(300);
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
        ASSERT_TRUE(waitUntil([&] { return shown(s, "resetEmail") == nullptr; }));
        s.settle(100);
        EXPECT_FALSE(signedIn.isFinished());

        clickAt(s, shown(s, "authPassword"));
        QTest::keyClick(s.window(), Qt::Key_A, Qt::ControlModifier);
        type(s, "rahasia123");
        QTest::keyClick(s.window(), Qt::Key_Return);
        ASSERT_TRUE(test::waitFor(signedIn));
        ASSERT_TRUE(signedIn.result());
        EXPECT_EQ(ownerToken(), signedIn.result()->token);
        s.settle(300);
    }
}

} // namespace
} // namespace varnoq::testing
