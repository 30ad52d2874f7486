/*
 * Counts whole seconds down from kSeconds on a ticker made anew for each restart(), and reports
 * through secondsChanged().
 */
#include "features/auth/ResendCountdown.h"

#include "varnoq_l10n/AppLocalizations.h"

#include <algorithm>

namespace varnoq {

ResendCountdown::ResendCountdown(TickerFactory tickers, QObject* parent)
    : QObject(parent)
    , _tickers(std::move(tickers))
{
}

void ResendCountdown::restart()
{
    // Drops the old ticker first; restarting at 30 therefore signals twice, for 0 and then for 60.
    cancel();
    _seconds = kSeconds;
    _ticker = _tickers();
    connect(_ticker.get(), &Ticker::ticked, this, &ResendCountdown::tick);
    _ticker->start(1000);
    emit secondsChanged();
}

void ResendCountdown::cancel()
{
    if (_ticker) {
        _ticker->stop();
        _ticker.reset();
    }
    if (_seconds != 0) {
        _seconds = 0;
        emit secondsChanged();
    }
}

void ResendCountdown::tick()
{
    // At 1 this gives 0, and the ticker is stopped and given up below.
    _seconds = std::max(0, _seconds - 1);
    if (_seconds == 0 && _ticker) {
        _ticker->stop();
        _ticker.release()->deleteLater(); // we are inside its signal
    }
    emit secondsChanged();
}

QString ResendCountdown::label(const AppLocalizations& strings, int seconds)
{
    return seconds < 1 ? strings.authResend() : strings.authResendIn(seconds);
}

} // namespace varnoq
