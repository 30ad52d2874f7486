#pragma once

#include "features/auth/Ticker.h"

#include <QObject>
#include <QString>

#include <memory>

namespace varnoq {

class AppLocalizations;

// The wait before "Kirim ulang" may ask for another code: 60 seconds after
// each successful request, counted down once a second. The first tick comes
// one second after the request, so the button enables 60 seconds after it.
class ResendCountdown : public QObject {
    Q_OBJECT

public:
    static constexpr int kSeconds = 60;

    explicit ResendCountdown(TickerFactory tickers, QObject* parent = nullptr);

    int seconds() const { return _seconds; }
    // After a successful code request: 60 seconds, counting.
    void restart();
    // Leaving the code stage: 0 and no timer.
    void cancel();
    bool running() const { return _ticker && _ticker->isActive(); }

    // "Kirim ulang" while the wait is over, else "Kirim ulang (n dtk)".
    static QString label(const AppLocalizations& strings, int seconds);

signals:
    void secondsChanged();

private:
    void tick();

    TickerFactory _tickers;
    std::unique_ptr<Ticker> _ticker;
    int _seconds = 0;
};

} // namespace varnoq
