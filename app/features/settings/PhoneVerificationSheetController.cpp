/*
 * Carries a phone verification from request to confirmation. The answer to a request lands in
 * _result and starts a one-second resend countdown, and for the method "inbound" also a
 * three-second poll of the code's status. A "confirmed" status, or the demo code, leads to
 * confirmNow, which verifies with the owner token and closes the sheet with true. _busy keeps
 * requests and confirmations from overlapping, while _closed, set by dismissed, is tested again
 * after awaits because answers can arrive after the sheet has gone.
 */
#include "PhoneVerificationSheetController.h"

#include "core/LocalizedError.h"
#include "data/session/SessionApi.h"
#include "data/session/TokenStore.h"
#include "data/sync/FutureCoroutine.h"
#include "features/auth/SheetHost.h"
#include "features/shell/ShellStrings.h"

#include <QCoreApplication>

#include <stdexcept>

namespace varnoq {

namespace {

// A failure without words of its own: shown as the generic sentence.
class NoOwnerToken : public std::runtime_error {
public:
    NoOwnerToken() : std::runtime_error("No owner token") {}
};

} // namespace

PhoneVerificationSheetController::PhoneVerificationSheetController(Services services, QString phone, QObject* parent)
    : SheetController(parent)
    , _services(std::move(services))
    , _phone(std::move(phone))
{
}

PhoneVerificationSheetController::~PhoneVerificationSheetController() = default;

QString PhoneVerificationSheetController::sendToLine() const
{
    return _result && _result->waNumber ? appStrings()->authWhatsappSendTo(*_result->waNumber) : QString();
}

QString PhoneVerificationSheetController::resendLabel() const
{
    return _resendSeconds < 1 ? appStrings()->authResend() : appStrings()->authResendIn(_resendSeconds);
}

void PhoneVerificationSheetController::setError(std::exception_ptr error)
{
    // An exception_ptr cannot be inspected directly, so it is rethrown to sort it by type. Inside
    // the second handler current_exception is that same error.
    try {
        std::rethrow_exception(error);
    } catch (const NoOwnerToken&) {
        _error = appStrings()->errorGeneric();
    } catch (...) {
        _error = localizedError(*appStrings(), std::current_exception());
    }
}

void PhoneVerificationSheetController::start()
{
    // A sheet that already has a result or a request under way sends nothing, so calling this
    // again does not ask for another code.
    if (!_closed && !_result && !_busy)
        request();
}

void PhoneVerificationSheetController::request()
{
    if (_busy || _closed)
        return;
    requestNow();
}

QFuture<QString> PhoneVerificationSheetController::ownerToken()
{
    const std::optional<QString> token = co_await _services.tokens().readOwnerToken();
    // An absent and an empty token are treated alike. Throwing brings both callers into their own
    // catch blocks, where setError chooses the words.
    if (!token || token->isEmpty())
        throw NoOwnerToken();
    co_return *token;
}

QFuture<void> PhoneVerificationSheetController::requestNow()
{
    _busy = true;
    _error.reset();
    emit changed();
    try {
        const QString token = co_await ownerToken();
        const OtpRequestResult answer = co_await _services.api().requestPhoneOtp(token);
        if (_closed)
            co_return;
        // The sheet can go on only with an inbound request or a development code. Any other answer
        // drops the earlier result and ends its poll, so no outdated message stays on show.
        if (answer.method != QStringLiteral("inbound") && !answer.devCode) {
            _result.reset();
            _error = appStrings()->errorGeneric();
            stopPoll();
        } else {
            _result = answer;
            // resendEnabled stays false until this has counted down to 0, about a minute.
            _resendSeconds = 60;
            startTimers(answer.method == QStringLiteral("inbound"));
        }
    } catch (...) {
        // What was shown before stays, and so do its timers.
        if (!_closed)
            setError(std::current_exception());
    }
    _busy = false;
    emit changed();
}

void PhoneVerificationSheetController::startTimers(bool inbound)
{
    // Assigning a new ticker destroys the one from the previous request together with its
    // connection, so a resend never leaves two countdowns running.
    _tick = _services.tickers();
    connect(_tick.get(), &Ticker::ticked, this, [this] {
        if (_closed)
            return;
        _resendSeconds = std::max(0, _resendSeconds - 1);
        if (_resendSeconds == 0)
            _tick->stop();
        emit changed();
    });
    _tick->start(1000);
    stopPoll();
    if (inbound) {
        _poll = _services.tickers();
        connect(_poll.get(), &Ticker::ticked, this, &PhoneVerificationSheetController::checkInbound);
        _poll->start(3000);
    }
}

void PhoneVerificationSheetController::stopPoll()
{
    if (_poll)
        _poll->stop();
}

void PhoneVerificationSheetController::checkInbound()
{
    // One question at a time: a tick while the last one is unanswered waits.
    if (_closed || !inbound() || _busy || _verified || !_result->code || _statusInFlight)
        return;
    checkNow();
}

QFuture<void> PhoneVerificationSheetController::checkNow()
{
    // Copied because a resend may replace _result during the await; the copy is then compared with
    // the current code.
    const QString code = *_result->code;
    _statusInFlight = true;
    QString status;
    try {
        status = co_await _services.api().otpStatus(code, _phone);
    } catch (...) {
        // Asked again at the next tick, without a message.
        _statusInFlight = false;
        co_return;
    }
    _statusInFlight = false;
    // An answer about a request that a resend has replaced counts for nothing.
    if (_closed || !inbound() || _result->code != code)
        co_return;
    // Three statuses end the poll with the expired message. A status not named here changes
    // nothing, and the next tick asks again.
    if (status == QStringLiteral("confirmed")) {
        co_await confirmNow(code);
    } else if (status == QStringLiteral("expired") || status == QStringLiteral("invalid")
        || status == QStringLiteral("consumed")) {
        stopPoll();
        _error = appStrings()->phoneCodeExpired();
        emit changed();
    }
}

void PhoneVerificationSheetController::confirmDemo()
{
    if (_result && _result->devCode)
        confirmNow(*_result->devCode);
}

QFuture<void> PhoneVerificationSheetController::confirmNow(QString code)
{
    // Both the poll and the demo button lead here; the guard lets one confirmation run at a time
    // and none after success.
    if (_busy || _verified || _closed)
        co_return;
    _busy = true;
    _error.reset();
    emit changed();
    try {
        const QString token = co_await ownerToken();
        co_await _services.api().verifyPhone(code, token);
        // Runs even if the sheet was closed meanwhile, since the server has already accepted the
        // number.
        if (_services.accountChanged)
            _services.accountChanged();
        if (!_closed) {
            _verified = true;
            stopPoll();
            if (_tick)
                _tick->stop();
            // Cleared before the signals so that listeners see the final state; the early return
            // skips the shared ending below.
            _busy = false;
            emit changed();
            emit closeRequested(true);
            co_return;
        }
    } catch (...) {
        if (!_closed)
            setError(std::current_exception());
    }
    _busy = false;
    emit changed();
}

void PhoneVerificationSheetController::dismissed()
{
    _closed = true;
    stopPoll();
    if (_tick)
        _tick->stop();
}

QFuture<bool> showPhoneVerificationSheet(SheetHost& host, PhoneVerificationSheetController::Services services,
    const QString& phone)
{
    auto* controller = new PhoneVerificationSheetController(std::move(services), phone);
    return host.showSheet(QUrl(QStringLiteral("qrc:/varnoq/features/settings/qml/PhoneVerificationSheet.qml")), controller)
        .then(QCoreApplication::instance(), [hostPtr = &host, controller](QFuture<QVariant> done) {
            // The timers stop and _closed is set before the controller is handed back to the host.
            // The host is held by plain pointer, so it must outlive the sheet.
            controller->dismissed();
            hostPtr->release(controller);
            // A sheet closed with an empty QVariant gives false, as does an exception.
            try {
                return done.result().toBool();
            } catch (...) {
                return false;
            }
        });
}

} // namespace varnoq
