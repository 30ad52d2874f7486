#pragma once

#include "data/session/OtpRequestResult.h"
#include "features/auth/SheetController.h"
#include "features/auth/Ticker.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

class SessionApi;
class SheetHost;
class TokenStore;

// Proves the owner's WhatsApp number: asks the server for a request, shows
// the prepared message (and its QR link), asks every 3 s whether the message
// has arrived and then confirms with the owner token. A development server's
// demo code is confirmed with one tap. Closes with true once verified.
class PhoneVerificationSheetController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QString phone READ phone CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    // The result carries a development code: the demo body.
    Q_PROPERTY(bool demo READ demo NOTIFY changed)
    Q_PROPERTY(QString waLink READ waLink NOTIFY changed)
    // "Kirim ke …", or "" without a number.
    Q_PROPERTY(QString sendToLine READ sendToLine NOTIFY changed)
    Q_PROPERTY(QString waMessage READ waMessage NOTIFY changed)
    Q_PROPERTY(int resendSeconds READ resendSeconds NOTIFY changed)
    Q_PROPERTY(QString resendLabel READ resendLabel NOTIFY changed)
    Q_PROPERTY(bool resendEnabled READ resendEnabled NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    struct Services {
        std::function<SessionApi&()> api;
        std::function<TokenStore&()> tokens;
        // Makes the account be read again after the number is verified.
        std::function<void()> accountChanged;
        TickerFactory tickers;
    };

    PhoneVerificationSheetController(Services services, QString phone, QObject* parent = nullptr);
    ~PhoneVerificationSheetController() override;

    QString phone() const { return _phone; }
    bool busy() const { return _busy; }
    bool hasResult() const { return _result.has_value(); }
    bool demo() const { return _result && _result->devCode; }
    bool inbound() const { return _result && _result->method == QStringLiteral("inbound"); }
    QString waLink() const { return _result ? _result->waLink.value_or(QString()) : QString(); }
    QString sendToLine() const;
    QString waMessage() const { return _result ? _result->waMessage.value_or(QString()) : QString(); }
    int resendSeconds() const { return _resendSeconds; }
    QString resendLabel() const;
    bool resendEnabled() const { return !_busy && _resendSeconds == 0; }
    QString error() const { return _error.value_or(QString()); }
    bool verified() const { return _verified; }
    bool polling() const { return _poll && _poll->isActive(); }

    // After the sheet's first frame: the first request.
    Q_INVOKABLE void start();
    // "Coba lagi" and "Kirim ulang".
    Q_INVOKABLE void request();
    // "Tandai terverifikasi" with the development code.
    Q_INVOKABLE void confirmDemo();
    // The sheet has closed: both timers stop and nothing more happens.
    Q_INVOKABLE void dismissed();

    // One status question (the poll's tick).
    void checkInbound();

signals:
    void changed();

private:
    QFuture<void> requestNow();
    QFuture<void> confirmNow(QString code);
    QFuture<void> checkNow();
    QFuture<QString> ownerToken();
    void startTimers(bool inbound);
    void stopPoll();
    void setError(std::exception_ptr error);

    Services _services;
    QString _phone;
    std::optional<OtpRequestResult> _result;
    bool _busy = false;
    bool _verified = false;
    bool _closed = false;
    bool _statusInFlight = false;
    std::optional<QString> _error;
    int _resendSeconds = 0;
    std::unique_ptr<Ticker> _tick;
    std::unique_ptr<Ticker> _poll;
};

// Shows the sheet for the account's number; true only once it is verified.
QFuture<bool> showPhoneVerificationSheet(SheetHost& host, PhoneVerificationSheetController::Services services,
    const QString& phone);

} // namespace varnoq
