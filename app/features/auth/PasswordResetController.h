/*
 * Declares the state a reset page binds to and the steps it can call. Reads come straight from
 * members or are built from them, and the signals are grouped by what changes together, so one
 * stageChanged refreshes the address, the sent text and the dev code. A successful request() turns
 * codeSent on and changeEmail() turns it off; within the code stage, codeComplete tells whether to
 * show the new-password part.
 */
#pragma once

#include "features/auth/OtpCodeFieldController.h"
#include "features/auth/ResendCountdown.h"
#include "features/auth/SignInServices.h"

#include "features/auth/SheetController.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;

// The password reset page: ask for a code for the account's e-mail, then set
// a new password with it. Closes with true (`closeRequested`) after a
// reset; it never signs in. A controller deleted while a call runs updates
// nothing.
class PasswordResetController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QString emailText READ emailText WRITE setEmailText NOTIFY fieldsChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY fieldsChanged)
    Q_PROPERTY(varnoq::OtpCodeFieldController* codeField READ codeField CONSTANT)
    Q_PROPERTY(QString email READ email NOTIFY stageChanged)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY stageChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool codeComplete READ codeComplete NOTIFY codeCompleteChanged)
    Q_PROPERTY(bool obscured READ obscured WRITE setObscured NOTIFY obscuredChanged)
    Q_PROPERTY(QString sentText READ sentText NOTIFY stageChanged)
    Q_PROPERTY(QString devCodeText READ devCodeText NOTIFY stageChanged)
    Q_PROPERTY(QString requestError READ requestError NOTIFY messagesChanged)
    Q_PROPERTY(QString codeError READ codeError NOTIFY messagesChanged)
    Q_PROPERTY(QString resetError READ resetError NOTIFY messagesChanged)
    Q_PROPERTY(int resendSeconds READ resendSeconds NOTIFY resendChanged)
    Q_PROPERTY(QString resendLabel READ resendLabel NOTIFY resendChanged)
    Q_PROPERTY(bool canResend READ canResend NOTIFY resendChanged)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    // The code field and the countdown are child objects and go with the controller; made without
    // a parent, as in showPasswordReset(), the controller itself must be released by the host.
    explicit PasswordResetController(SignInServices services, QObject* parent = nullptr);
    ~PasswordResetController() override;

    QString emailText() const { return _emailText; }
    void setEmailText(const QString& text);
    QString newPassword() const { return _newPassword; }
    void setNewPassword(const QString& text);
    OtpCodeFieldController* codeField() const { return _code; }
    // Empty until a request succeeds, and again after changeEmail().
    QString email() const { return _email; }
    bool codeSent() const { return _codeSent; }
    bool busy() const { return _busy; }
    // True for six digits in the field or after proceed(), so it does not prove that a code is
    // there.
    bool codeComplete() const { return _codeComplete; }
    bool obscured() const { return _obscured; }
    void setObscured(bool obscured);
    QString sentText() const;
    QString devCodeText() const;
    // A message that is not set reads as an empty string.
    QString requestError() const { return _requestError.value_or(QString()); }
    QString codeError() const { return _codeError.value_or(QString()); }
    QString resetError() const { return _resetError.value_or(QString()); }
    int resendSeconds() const { return _resend->seconds(); }
    QString resendLabel() const;
    // Needs both conditions: at 0 seconds with a call running it is still false.
    bool canResend() const { return !_busy && _resend->seconds() == 0; }
    QVariantMap text() const;

    // "Kirim kode", Enter in the e-mail field, and "Kirim ulang".
    Q_INVOKABLE void request();
    // "Simpan kata sandi", Enter in the fields, the sixth digit.
    Q_INVOKABLE void reset();
    // "Lanjut": show the new-password part without looking at the code.
    Q_INVOKABLE void proceed();
    // "Ganti email".
    Q_INVOKABLE void changeEmail();

signals:
    void fieldsChanged();
    void stageChanged();
    void busyChanged();
    void codeCompleteChanged();
    void obscuredChanged();
    void messagesChanged();
    void resendChanged();

private:
    void setBusy(bool busy);
    void setCodeComplete(bool complete);

    // Must stay declared before _resend: members are built in this order, and the countdown's
    // construction reads the tickers from here.
    SignInServices _services;
    std::shared_ptr<const AppLocalizations> _strings;
    OtpCodeFieldController* _code;
    ResendCountdown* _resend;

    // The raw text being edited; _email holds the trimmed address that the last code was requested
    // for and that reset() sends.
    QString _emailText;
    QString _newPassword;
    QString _email;
    bool _codeSent = false;
    bool _busy = false;
    bool _codeComplete = false;
    bool _obscured = true;
    // The dev code from the last successful request, when it carried one.
    std::optional<QString> _requestInfo;
    std::optional<QString> _requestError;
    // Set by a malformed code or by an invalid_code answer; other reset failures go to
    // _resetError.
    std::optional<QString> _codeError;
    std::optional<QString> _resetError;
};

} // namespace varnoq
