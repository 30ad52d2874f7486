/*
 * Drives a form that logs in, or registers an account and then confirms its email with a six-digit
 * code. submit() picks the step from the stage and mode; each step checks its input, sets busy,
 * calls the session API and returns to the form in a continuation. Login and verification share
 * storeCredentials(), which writes the token before authenticated is emitted. Messages live in one
 * set of optional errors that any edit clears. After changes that concern the main button,
 * publish() hands its holder a new action.
 */
#include "features/auth/AuthFormController.h"

#include "features/auth/WhileAlive.h"
#include "core/LocalizedError.h"
#include "core/SyncException.h"
#include "data/session/SessionApi.h"
#include "data/session/TokenStore.h"
#include "features/auth/AuthValidation.h"
#include "Haptics.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>

namespace varnoq {

AuthFormController::AuthFormController(SignInServices services, AuthMode mode, AuthPrimaryActionHolder* primary,
    std::function<QFuture<bool>()> openPasswordReset, QObject* parent)
    : QObject(parent)
    , _services(std::move(services))
    , _strings(lookupAppLocalizations(QStringLiteral("id")))
    , _primary(primary)
    , _openPasswordReset(std::move(openPasswordReset))
    , _code(new OtpCodeFieldController(this))
    , _resend(new ResendCountdown(_services.tickers, this))
    , _mode(mode)
    , _callerMode(mode)
{
    connect(_code, &OtpCodeFieldController::textChanged, this, &AuthFormController::onEdited);
    // A completed code is sent without a press of the button, unless a call is already running.
    connect(_code, &OtpCodeFieldController::completed, this, [this] {
        if (!_busy)
            verifyEmail();
    });
    connect(_resend, &ResendCountdown::secondsChanged, this, &AuthFormController::resendChanged);
    // Busy changes are passed on as resend changes too, so whoever reads the resend state looks
    // again when a call starts or ends.
    connect(this, &AuthFormController::busyChanged, this, &AuthFormController::resendChanged);
    // Gives the holder its first label and action before anything is typed.
    publish();
}

AuthFormController::~AuthFormController() = default;

void AuthFormController::setObscured(bool obscured)
{
    if (_obscured == obscured)
        return;
    _obscured = obscured;
    emit obscuredChanged();
}

void AuthFormController::setEmail(const QString& text)
{
    // An unchanged text stops here, so setting the same value again neither signals nor wipes the
    // messages on show.
    if (text == _email)
        return;
    _email = text;
    emit fieldsChanged();
    onEdited();
}

void AuthFormController::setPassword(const QString& text)
{
    if (text == _password)
        return;
    _password = text;
    emit fieldsChanged();
    onEdited();
}

void AuthFormController::setPhone(const QString& text)
{
    if (text == _phone)
        return;
    _phone = text;
    emit fieldsChanged();
    onEdited();
}

QString AuthFormController::devCodeText() const
{
    return _devCode ? _strings->authDevCode(*_devCode) : QString();
}

QString AuthFormController::codeSentText() const
{
    // Trimmed like the address that sendCode() sends, so the text names the same one.
    return _strings->authEmailCodeSent(_email.trimmed());
}

QString AuthFormController::label() const
{
    // The code stage wins over the mode, since it is reached from registering and the button then
    // verifies instead.
    if (_codeSent)
        return _strings->authVerifyEmail();
    return _mode == AuthMode::registerAccount ? _strings->authRegister() : _strings->authLogin();
}

QString AuthFormController::buttonText() const
{
    return _busy ? _strings->authBusy() : label();
}

QString AuthFormController::resendLabel() const
{
    return ResendCountdown::label(*_strings, _resend->seconds());
}

QVariantMap AuthFormController::text() const
{
    const AppLocalizations& s = *_strings;
    return {
        {QStringLiteral("email"), s.authEmailLabel()},
        {QStringLiteral("emailHint"), s.authEmailHint()},
        {QStringLiteral("password"), s.authPasswordLabel()},
        {QStringLiteral("passwordHint"), s.authPasswordHint()},
        {QStringLiteral("showPassword"), s.authShowPassword()},
        {QStringLiteral("hidePassword"), s.authHidePassword()},
        {QStringLiteral("forgotPassword"), s.authForgotPassword()},
        {QStringLiteral("phone"), s.authPhoneLabel()},
        {QStringLiteral("phoneNote"), s.authPhoneNote()},
        {QStringLiteral("phoneHint"), s.authPhoneHint()},
        {QStringLiteral("code"), s.authCodeLabel()},
        {QStringLiteral("changeEmail"), s.authChangeEmail()},
        {QStringLiteral("busy"), s.authBusy()},
    };
}

// ---------------------------------------------------------------------------
// Steps
// ---------------------------------------------------------------------------

void AuthFormController::submit()
{
    if (_busy)
        return;
    if (_codeSent)
        verifyEmail();
    else if (_mode == AuthMode::registerAccount)
        registerAccount();
    else
        login();
}

void AuthFormController::login()
{
    // After a successful sign-in _done stays set, and the form makes no second login or
    // verification.
    if (_busy || _done)
        return;
    const QString email = _email.trimmed();
    const QString password = _password; // sent as typed
    std::optional<QString> emailError;
    std::optional<QString> passwordError;
    if (!isPlausibleEmail(email))
        emailError = _strings->authEmailInvalid();
    if (password.isEmpty())
        passwordError = _strings->authPasswordEmpty();
    if (!check(emailError, passwordError, std::nullopt))
        return;
    clearMessages();
    publish();
    setBusy(true);
    // The false marks a login: errors then go to the form's main message rather than to the code
    // field.
    storeCredentials(_services.sessionApi().login(email, password), false);
}

// Checks the three fields together, so all their errors show at once. The phone is counted without
// outer spaces, the password exactly as typed: a password of 7 characters is refused, one of 8
// passes.
void AuthFormController::registerAccount()
{
    std::optional<QString> emailError;
    std::optional<QString> passwordError;
    std::optional<QString> phoneError;
    if (!isPlausibleEmail(_email))
        emailError = _strings->authEmailInvalid();
    if (_password.size() < 8)
        passwordError = _strings->authPasswordShort();
    if (_phone.trimmed().size() < 8)
        phoneError = _strings->authPhoneInvalid();
    if (check(emailError, passwordError, phoneError))
        sendCode();
}

// Does not check the fields itself; registerAccount() does that before it comes here. A success
// enters the code stage, empties the code field and restarts the resend countdown.
void AuthFormController::sendCode()
{
    if (_busy)
        return;
    clearMessages();
    publish();
    setBusy(true);
    auto reply = _services.sessionApi().registerAccount(_email.trimmed(), _password, _phone.trimmed());
    whileAlive(reply, this, [this](QFuture<RegisterResult> done) {
        try {
            // result() throws again whatever the call failed with, so the catch branches below
            // handle errors of the request as well.
            const RegisterResult result = done.result();
            _codeSent = true;
            _devCode = result.devCode;
            _code->setText(QString());
            _resend->restart();
            emit stageChanged();
            publish();
        } catch (const SyncException& error) {
            // A taken address means the account exists, so the form moves to login with that
            // message. Email and password stay filled in.
            if (error.code() == QStringLiteral("email_taken"))
                switchTo(AuthMode::login, _strings->errorEmailTaken());
            else
                refuse(localizedError(*_strings, error));
        } catch (...) {
            refuse(localizedError(*_strings, std::current_exception()));
        }
        // Runs after success and failure alike; without it the form would stay locked. Signals
        // emitted above are still sent while busy.
        setBusy(false);
    });
}

void AuthFormController::verifyEmail()
{
    if (_busy || _done)
        return;
    const QString code = _code->text().trimmed();
    // A code of the wrong form is refused here without a request.
    if (!isSixDigitCode(code)) {
        refuseCode(_strings->authCodeInvalid());
        return;
    }
    // Clears only the code's own error. It is no part of the main button's action, and setBusy()
    // below publishes anyway.
    if (_codeError) {
        _codeError.reset();
        emit messagesChanged();
    }
    setBusy(true);
    storeCredentials(_services.sessionApi().verifyEmail(code, _email.trimmed()), true);
}

// Works in two stages. The first writes the token and reports the account change, and depends only
// on copies, not on the form. The second, bound to the form, turns the outcome into signals and
// messages.
void AuthFormController::storeCredentials(QFuture<VerifyResult> result, bool verification)
{
    // The token is kept even when the form is closed meanwhile: it is bound
    // to the application, not to the form. A form that keeps no late token
    // drops it then: nobody checks it any more.
    auto tokenStore = _services.tokenStore;
    auto accountChanged = _services.accountChanged;
    const QPointer<AuthFormController> self(this);
    // Copied now, because the form may be gone when the answer arrives and its fields could no
    // longer be read.
    const bool keepLate = _keepsLateToken;
    QFuture<VerifyResult> stored
        = result
              .then(QCoreApplication::instance(),
                  [tokenStore, accountChanged, self, keepLate](const VerifyResult& verified) -> QFuture<VerifyResult> {
                      // A gone or closed form that keeps no late token skips both the write and
                      // accountChanged. The result still counts as a success for the stage below,
                      // which checks _closed itself.
                      if (!keepLate && (!self || self->_closed))
                          return QtFuture::makeReadyFuture(verified);
                      // accountChanged runs only after the write has succeeded. A failed write
                      // skips it, and its exception travels on to the form's handler below.
                      return tokenStore().writeOwnerToken(verified.token).then(
                          QCoreApplication::instance(), [verified, accountChanged] {
                              if (accountChanged)
                                  accountChanged();
                              return verified;
                          });
                  })
              .unwrap();
    whileAlive(stored, this, [this, verification](QFuture<VerifyResult> done) {
        if (_closed) {
            // The call has ended; nobody hears of it.
            setBusy(false);
            return;
        }
        try {
            const VerifyResult verified = done.result();
            // Set before setBusy(false), which signals and publishes a live button again: a press
            // set off by that is stopped by the _done checks in login() and verifyEmail().
            _done = true;
            setBusy(false);
            // Comes last, since a receiver may close the form in response; nothing here touches it
            // afterwards.
            emit authenticated(verified);
            return;
        } catch (const SyncException& error) {
            if (verification)
                refuseCode(localizedError(*_strings, error));
            else if (error.code() == QStringLiteral("email_unverified"))
                switchTo(AuthMode::registerAccount, _strings->errorEmailUnverified());
            else
                refuse(localizedError(*_strings, error));
        } catch (...) {
            const QString line = localizedError(*_strings, std::current_exception());
            if (verification)
                refuseCode(line);
            else
                refuse(line);
        }
        setBusy(false);
    });
}

void AuthFormController::changeEmail()
{
    // Drops the code, its countdown and the messages but keeps the typed email, ready to be
    // corrected.
    leaveCodeStage();
    emit stageChanged();
    publish();
}

void AuthFormController::openPasswordReset()
{
    if (_busy || !_openPasswordReset)
        return;
    whileAlive(_openPasswordReset(), this, [this](QFuture<bool> done) {
        bool reset = false;
        try {
            reset = done.result();
        } catch (...) {
            // A reset that failed with an exception counts as one that did not happen, and the
            // form stays as it was.
            reset = false;
        }
        if (!reset)
            return;
        // After a reset the typed password is out of date. It is cleared directly, so the signal
        // has to be sent by hand.
        _password.clear();
        emit fieldsChanged();
        clearMessages();
        publish();
    });
}

void AuthFormController::setCallerMode(AuthMode mode)
{
    const AuthMode previous = _callerMode;
    // Recorded before the early return, so the next call compares with what the caller said last.
    _callerMode = mode;
    // Two cases end here. If the form went from login to register by itself, a caller still
    // repeating login equals `previous` and must not undo the switch; a caller that follows with
    // register equals _mode and has nothing left to change.
    if (mode == previous || mode == _mode)
        return; // an echo of the form's own switch
    _mode = mode;
    leaveCodeStage();
    emit stageChanged();
    publish();
}

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

bool AuthFormController::check(std::optional<QString> emailError, std::optional<QString> passwordError,
    std::optional<QString> phoneError)
{
    if (!emailError && !passwordError && !phoneError)
        return true;
    // All three are replaced together, so a field corrected since the last attempt loses its old
    // error. Focus then goes to the first wrong field in the order email, password, phone: with a
    // bad email and a short password, to the email.
    _emailError = std::move(emailError);
    _passwordError = std::move(passwordError);
    _phoneError = std::move(phoneError);
    _failure.reset();
    emit messagesChanged();
    publish();
    if (_emailError)
        emit focusRequested(QStringLiteral("email"));
    else if (_passwordError)
        emit focusRequested(QStringLiteral("password"));
    else
        emit focusRequested(QStringLiteral("phone"));
    return false;
}

// Shows a failure of the whole form. The text is part of the main button's action, so it has to be
// published as well as signalled.
void AuthFormController::refuse(const QString& text)
{
    Haptics::instance()->mediumImpact();
    _failure = text;
    emit messagesChanged();
    publish();
}

// Shows an error at the code field. The published action carries only _failure, so no publish() is
// needed.
void AuthFormController::refuseCode(const QString& text)
{
    Haptics::instance()->mediumImpact();
    _codeError = text;
    emit messagesChanged();
}

void AuthFormController::setBusy(bool busy)
{
    // Repeated calls with the same value do nothing, so busyChanged marks real changes only.
    if (_busy == busy)
        return;
    _busy = busy;
    emit busyChanged(busy);
    publish();
}

void AuthFormController::publish()
{
    if (!_primary)
        return;
    AuthPrimaryAction action;
    action.label = label();
    action.busy = _busy;
    // While busy the button gets a handler that does nothing instead of none at all.
    if (_busy)
        action.onPressed = [] {};
    else
        action.onPressed = [self = QPointer<AuthFormController>(this)] {
            if (self)
                self->submit();
        };
    action.error = _failure;
    _primary->publish(std::move(action));
}

void AuthFormController::onEdited()
{
    // Without a message on show there is nothing to clear, so ordinary typing does not publish a
    // new action at each key.
    if (!_emailError && !_passwordError && !_phoneError && !_codeError && !_failure)
        return;
    clearMessages();
    publish();
}

void AuthFormController::clearMessages()
{
    // Worked out before the resets, as afterwards it would be false each time and the signal would
    // never go out.
    const bool any = _emailError || _passwordError || _phoneError || _codeError || _failure;
    _emailError.reset();
    _passwordError.reset();
    _phoneError.reset();
    _codeError.reset();
    _failure.reset();
    if (any)
        emit messagesChanged();
}

// Sends no stageChanged; the callers do so once their own changes are complete.
void AuthFormController::leaveCodeStage()
{
    _resend->cancel();
    _codeSent = false;
    _devCode.reset();
    clearMessages();
    // Emptied after the messages are cleared, so if the field reports a text change, onEdited()
    // finds nothing to do.
    _code->setText(QString());
}

void AuthFormController::switchTo(AuthMode mode, const std::optional<QString>& error)
{
    _mode = mode;
    leaveCodeStage();
    // Must follow leaveCodeStage(), which clears all messages and would wipe this one too.
    _failure = error;
    emit messagesChanged();
    emit stageChanged();
    // Tells the caller of a switch the form made by itself; its answer through setCallerMode() is
    // then recognised as an echo.
    emit modeSwitched(mode);
    publish();
}

} // namespace varnoq
