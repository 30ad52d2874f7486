#pragma once

#include "data/session/VerifyResult.h"
#include "features/auth/AuthMode.h"
#include "features/auth/AuthPrimaryAction.h"
#include "features/auth/OtpCodeFieldController.h"
#include "features/auth/ResendCountdown.h"
#include "features/auth/SignInServices.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;

// The account form: register (then confirm the e-mail with a six-digit code)
// or sign in. On success the owner token is stored and `authenticated` fires
// once. Field texts come in through the writable properties; every edit
// removes every message shown. Server calls run one at a time (`busy`);
// after a success (`done`) nothing more is sent. A controller closed or
// deleted while a call runs updates nothing; a token that arrives then is
// still stored, unless the form keeps no late token (the owner sign-in
// sheet, whose callers check the account before they keep its token).
class AuthFormController : public QObject {
    Q_OBJECT
    Q_PROPERTY(varnoq::AuthModes::AuthMode mode READ mode NOTIFY stageChanged)
    Q_PROPERTY(bool loginMode READ loginMode NOTIFY stageChanged)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY stageChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool done READ done NOTIFY busyChanged)
    Q_PROPERTY(bool obscured READ obscured WRITE setObscured NOTIFY obscuredChanged)
    Q_PROPERTY(bool externalPrimary READ externalPrimary CONSTANT)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY fieldsChanged)
    Q_PROPERTY(varnoq::OtpCodeFieldController* codeField READ codeField CONSTANT)
    Q_PROPERTY(QString emailError READ emailError NOTIFY messagesChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY messagesChanged)
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY messagesChanged)
    Q_PROPERTY(QString codeError READ codeError NOTIFY messagesChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY messagesChanged)
    Q_PROPERTY(QString devCodeText READ devCodeText NOTIFY stageChanged)
    Q_PROPERTY(QString codeSentText READ codeSentText NOTIFY stageChanged)
    Q_PROPERTY(QString label READ label NOTIFY stageChanged)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY busyChanged)
    Q_PROPERTY(int resendSeconds READ resendSeconds NOTIFY resendChanged)
    Q_PROPERTY(QString resendLabel READ resendLabel NOTIFY resendChanged)
    Q_PROPERTY(bool canResend READ canResend NOTIFY resendChanged)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    // `primary`, when given, receives the main button and failure line and
    // the form shows neither itself. `openPasswordReset` pushes the reset
    // page and answers true after a reset.
    AuthFormController(SignInServices services, AuthMode mode, AuthPrimaryActionHolder* primary = nullptr,
        std::function<QFuture<bool>()> openPasswordReset = {}, QObject* parent = nullptr);
    ~AuthFormController() override;

    AuthMode mode() const { return _mode; }
    bool loginMode() const { return _mode == AuthMode::login; }
    bool codeSent() const { return _codeSent; }
    bool busy() const { return _busy; }
    bool done() const { return _done; }
    bool obscured() const { return _obscured; }
    void setObscured(bool obscured);
    bool externalPrimary() const { return _primary != nullptr; }
    QString email() const { return _email; }
    QString password() const { return _password; }
    QString phone() const { return _phone; }
    void setEmail(const QString& text);
    void setPassword(const QString& text);
    void setPhone(const QString& text);
    OtpCodeFieldController* codeField() const { return _code; }
    QString emailError() const { return _emailError.value_or(QString()); }
    QString passwordError() const { return _passwordError.value_or(QString()); }
    QString phoneError() const { return _phoneError.value_or(QString()); }
    QString codeError() const { return _codeError.value_or(QString()); }
    QString failure() const { return _failure.value_or(QString()); }
    const std::optional<QString>& devCode() const { return _devCode; }
    QString devCodeText() const;
    QString codeSentText() const;
    // "Verifikasi email" in the code stage, else "Daftar" or "Masuk".
    QString label() const;
    // The label, or "Memproses…" while busy.
    QString buttonText() const;
    int resendSeconds() const { return _resend->seconds(); }
    QString resendLabel() const;
    bool canResend() const { return !_busy && _resend->seconds() == 0; }
    QVariantMap text() const;

    // The main button, Enter in the password or WhatsApp field.
    Q_INVOKABLE void submit();
    // "Kirim ulang", and the register request itself.
    Q_INVOKABLE void sendCode();
    // The code stage's button, Enter in the code field and the sixth digit.
    Q_INVOKABLE void verifyEmail();
    // "Ganti email": back to the credentials; the fields keep their text.
    Q_INVOKABLE void changeEmail();
    // "Lupa kata sandi?".
    Q_INVOKABLE void openPasswordReset();
    // The caller rebuilt the form with this mode (the onboarding tabs).
    Q_INVOKABLE void setCallerMode(varnoq::AuthModes::AuthMode mode);
    // Whether a sign-in that succeeds after the form was closed or deleted
    // still stores its token (true unless set).
    void setKeepsLateToken(bool keep) { _keepsLateToken = keep; }
    // The surface showing the form has closed: a call still running reports
    // to nobody.
    void close() { _closed = true; }

signals:
    void stageChanged();
    void busyChanged(bool busy);
    void obscuredChanged();
    void fieldsChanged();
    void messagesChanged();
    void resendChanged();
    // The form switched its own mode after a server answer.
    void modeSwitched(varnoq::AuthModes::AuthMode mode);
    // Move the keyboard focus: "email", "password" or "phone".
    void focusRequested(const QString& field);
    // Once, after the owner token is stored.
    void authenticated(const varnoq::VerifyResult& result);

private:
    void login();
    void registerAccount();
    bool check(std::optional<QString> emailError, std::optional<QString> passwordError,
        std::optional<QString> phoneError);
    void refuse(const QString& text);
    void refuseCode(const QString& text);
    void setBusy(bool busy);
    void publish();
    void onEdited();
    void clearMessages();
    void switchTo(AuthMode mode, const std::optional<QString>& error);
    void leaveCodeStage();
    // Stores the token of a sign-in or verification (even when the form is
    // gone), then reports it while the form is still here.
    void storeCredentials(QFuture<VerifyResult> result, bool verification);

    SignInServices _services;
    std::shared_ptr<const AppLocalizations> _strings;
    QPointer<AuthPrimaryActionHolder> _primary;
    std::function<QFuture<bool>()> _openPasswordReset;
    OtpCodeFieldController* _code;
    ResendCountdown* _resend;

    AuthMode _mode;
    AuthMode _callerMode;
    QString _email;
    QString _password;
    QString _phone;
    bool _busy = false;
    bool _done = false;
    bool _closed = false;
    bool _keepsLateToken = true;
    bool _obscured = true;
    bool _codeSent = false;
    std::optional<QString> _devCode;
    std::optional<QString> _emailError;
    std::optional<QString> _passwordError;
    std::optional<QString> _phoneError;
    std::optional<QString> _codeError;
    std::optional<QString> _failure;
};

} // namespace varnoq
