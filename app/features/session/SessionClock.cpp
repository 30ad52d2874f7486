/*
 * Keeps a formatted date and time line current by reading the clock again on each tick.
 */
#include "features/session/SessionClock.h"

#include <QLocale>

namespace varnoq {

SessionClock::SessionClock(std::shared_ptr<const Clock> clock, const TickerFactory& tickers, QObject* parent)
    : QObject(parent)
    , _clock(std::move(clock))
    , _ticker(tickers())
{
    connect(_ticker.get(), &Ticker::ticked, this, &SessionClock::refresh);
    _ticker->start(kRefreshMs);
    // Filled here so that the line is there before the first tick.
    _text = format(_clock->now().toLocalTime());
}

QString SessionClock::format(const QDateTime& local)
{
    static const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
    return indonesian.toString(local.date(), QStringLiteral("dddd, d MMMM yyyy")) + QStringLiteral(" \u2022 ")
        + local.time().toString(QStringLiteral("HH:mm"));
}

void SessionClock::refresh()
{
    const QString next = format(_clock->now().toLocalTime());
    // About three ticks fall in one minute, so an unchanged line is not signalled again.
    if (next == _text)
        return;
    _text = next;
    emit textChanged();
}

} // namespace varnoq
