/*
 * Runs the two steps of a password reset: request() asks for a code and, on success, opens the
 * code stage; reset() checks the code and the new password locally, sends them and asks the page
 * to close. Both refuse to start while the shared busy flag is set, so their calls do not overlap.
 * Failures become localized texts in separate slots and leave the stage as it was. changeEmail()
 * goes back to the first step.
 */
#include "features/auth/PasswordResetController.h"

#include "features/auth/WhileAlive.h"
#include "core/LocalizedError.h"
#include "core/SyncException.h"
#include "data/session/SessionApi.h"
#include "features/auth/AuthValidation.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

PasswordResetController::PasswordResetController(SignInServices services, QObject* parent)
    : SheetController(parent)
    , _services(std::move(services))
    , _strings(lookupAppLocalizations(QStringLiteral("id")))
    , _code(new OtpCodeFieldController(this))
    , _resend(new ResendCountdown(_services.tickers, this))
{
    // Each change of the code decides this anew, even after proceed(): 12345 gives false, 123456
    // gives true. The field announces the change before the completion, so this is already set
    // when reset() starts.
    connect(_code, &OtpCodeFieldController::textChanged, this,
        [this] { setCodeComplete(isSixDigitCode(_code->text())); });
    connect(_code, &OtpCodeFieldController::completed, this, [this] {
        if (!_busy)
            reset();
    });
    connect(_resend, &ResendCountdown::secondsChanged, this, &PasswordResetController::resendChanged);
    // canResend also depends on the busy flag, so its bindings must hear of busy changes.
    connect(this, &PasswordResetController::busyChanged, this, &PasswordResetController::resendChanged);
}

PasswordResetController::~PasswordResetController() = default;

void PasswordResetController::setEmailText(const QString& text)
{
    if (text == _emailText)
        return;
    _emailText = text;
    emit fieldsChanged();
}

void PasswordResetController::setNewPassword(const QString& text)
{
    if (text == _newPassword)
        return;
    _newPassword = text;
    emit fieldsChanged();
}

void PasswordResetController::setObscured(bool obscured)
{
    if (obscured == _obscured)
        return;
    _obscured = obscured;
    emit obscuredChanged();
}

QString PasswordResetController::sentText() const
{
    return _strings->authResetSent(_email);
}

QString PasswordResetController::devCodeText() const
{
    // Empty unless the last successful request brought a code to show.
    return _requestInfo ? _strings->authDevCode(*_requestInfo) : QString();
}

QString PasswordResetController::resendLabel() const
{
    return ResendCountdown::label(*_strings, _resend->seconds());
}

QVariantMap PasswordResetController::text() const
{
    const AppLocalizations& s = *_strings;
    return {
        {QStringLiteral("title"), s.resetTitle()},
        {QStringLiteral("intro"), s.resetIntro()},
        {QStringLiteral("email"), s.authEmailLabel()},
        {QStringLiteral("emailHint"), s.authEmailHint()},
        {QStringLiteral("sendCode"), s.resetSendCode()},
        {QStringLiteral("code"), s.resetCodeLabel()},
        {QStringLiteral("newPasswordIntro"), s.resetNewPasswordIntro()},
        {QStringLiteral("newPassword"), s.resetNewPasswordLabel()},
        {QStringLiteral("passwordHint"), s.authPasswordHint()},
        {QStringLiteral("showPassword"), s.authShowPassword()},
        {QStringLiteral("hidePassword"), s.authHidePassword()},
        {QStringLiteral("save"), s.resetSave()},
        {QStringLiteral("next"), s.resetNext()},
        {QStringLiteral("changeEmail"), s.authChangeEmail()},
        {QStringLiteral("busy"), s.authBusy()},
    };
}

void PasswordResetController::request()
{
    if (_busy)
        return;
    // The trimmed address travels with the call, so edits made meanwhile cannot change which
    // address the code is tied to.
    const QString email = _emailText.trimmed();
    if (!isPlausibleEmail(email)) {
        _requestError = _strings->authEmailInvalid();
        emit messagesChanged();
        return;
    }
    setBusy(true);
    _requestError.reset();
    _codeError.reset();
    emit messagesChanged();
    whileAlive(_services.sessionApi().requestPasswordReset(email), this,
        [this, email](QFuture<PasswordResetRequestResult> done) {
            try {
                const PasswordResetRequestResult result = done.result();
                _codeSent = true;
                _email = email;
                _requestInfo = result.devCode;
                // A resend runs this too, so digits and a password entered for an earlier code are
                // dropped.
                _code->setText(QString());
                setNewPassword(QString());
                // Only a successful request starts the wait again; the stage signal follows once
                // all its values are set.
                _resend->restart();
                emit stageChanged();
            } catch (...) {
                // Shown under the e-mail step and, for a failed "Kirim ulang",
                // under the code step too.
                _requestError = localizedError(*_strings, std::current_exception());
                emit messagesChanged();
            }
            setBusy(false);
        });
}

void PasswordResetController::reset()
{
    if (_busy)
        return;
    const QString code = _code->text().trimmed();
    if (!isSixDigitCode(code)) {
        _codeError = _strings->authCodeInvalid();
        emit messagesChanged();
        return;
    }
    const QString password = _newPassword;
    // Counts UTF-16 units of the untrimmed text: seven are refused, eight pass, and spaces count.
    if (password.size() < 8) {
        _resetError = _strings->authPasswordShort();
        emit messagesChanged();
        return;
    }
    setBusy(true);
    _codeError.reset();
    _resetError.reset();
    emit messagesChanged();
    whileAlive(_services.sessionApi().resetPassword(code, _email, password), this, [this](QFuture<void> done) {
        try {
            // Rethrows the failure stored in the call's future, if there is one, which sends it to
            // the handlers below.
            done.waitForFinished();
            // Busy ends before the close request, because closing may release this controller;
            // nothing of it is touched after the emit.
            setBusy(false);
            emit closeRequested(true);
            return;
        } catch (const SyncException& error) {
            // Only a rejected code clears the password; after other failures it stays for another
            // try.
            if (error.code() == QStringLiteral("invalid_code")) {
                _codeError = localizedError(*_strings, error);
                setNewPassword(QString());
            } else {
                _resetError = localizedError(*_strings, error);
            }
        } catch (...) {
            _resetError = localizedError(*_strings, std::current_exception());
        }
        emit messagesChanged();
        setBusy(false);
    });
}

void PasswordResetController::proceed()
{
    if (_busy)
        return;
    setCodeComplete(true);
}

void PasswordResetController::changeEmail()
{
    _resend->cancel();
    // The typed address stays in its field for correction, while the state tied to the sent code
    // is dropped.
    _codeSent = false;
    _email.clear();
    _requestInfo.reset();
    _requestError.reset();
    _codeError.reset();
    _resetError.reset();
    _code->setText(QString());
    setNewPassword(QString());
    emit messagesChanged();
    emit stageChanged();
}

void PasswordResetController::setBusy(bool busy)
{
    if (_busy == busy)
        return;
    _busy = busy;
    emit busyChanged();
}

void PasswordResetController::setCodeComplete(bool complete)
{
    // Only a real change is announced, so typing the first five digits into an empty field sends
    // no signal.
    if (_codeComplete == complete)
        return;
    _codeComplete = complete;
    emit codeCompleteChanged();
}

} // namespace varnoq
