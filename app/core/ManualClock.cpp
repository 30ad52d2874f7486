/*
 * Keeps the instant as one atomic millisecond count, so set and advance each change it in a single
 * step, and now() answers in UTC whatever zone was passed in.
 */
#include "core/ManualClock.h"

namespace varnoq {

ManualClock::ManualClock(const QDateTime& start)
    : _msecsSinceEpoch(start.toMSecsSinceEpoch())
{
}

QDateTime ManualClock::now() const
{
    return QDateTime::fromMSecsSinceEpoch(_msecsSinceEpoch.load(), Qt::UTC);
}

void ManualClock::set(const QDateTime& instant)
{
    _msecsSinceEpoch.store(instant.toMSecsSinceEpoch());
}

void ManualClock::advance(std::chrono::milliseconds step)
{
    _msecsSinceEpoch.fetch_add(step.count());
}

} // namespace varnoq
