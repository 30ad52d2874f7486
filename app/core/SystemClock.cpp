#include "core/SystemClock.h"

#include "core/ClockOrSystem.h"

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

std::shared_ptr<const Clock> clockOrSystem(std::shared_ptr<const Clock> clock)
{
    if (clock)
        return clock;
    // The system clock is a process-wide static: share it without owning it.
    return std::shared_ptr<const Clock>(&Clock::system(), [](const Clock*) {});
}

} // namespace varnoq
