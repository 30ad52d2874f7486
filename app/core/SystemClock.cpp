#include "core/SystemClock.h"

namespace varnoq {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

const Clock& Clock::system()
{
    static const SystemClock clock;
    return clock;
}

} // namespace varnoq
