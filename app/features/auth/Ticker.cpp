/*
 * Implements the ticker interface on a QTimer that is a child of the ticker and goes with it, so
 * ticks need a running event loop in its thread.
 */
#include "features/auth/Ticker.h"

#include <QTimer>

namespace varnoq {

TimerTicker::TimerTicker(QObject* parent)
    : Ticker(parent)
    , _timer(new QTimer(this))
{
    connect(_timer, &QTimer::timeout, this, &Ticker::ticked);
}

void TimerTicker::start(int intervalMs)
{
    _timer->start(intervalMs);
}

void TimerTicker::stop()
{
    _timer->stop();
}

bool TimerTicker::isActive() const
{
    return _timer->isActive();
}

TickerFactory TimerTicker::factory()
{
    return [] { return std::unique_ptr<Ticker>(new TimerTicker); };
}

} // namespace varnoq
