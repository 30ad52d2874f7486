#pragma once

#include "core/Clock.h"

#include <atomic>
#include <chrono>

namespace varnoq {

// A clock that stands still until it is set or advanced; for tests.
// Millisecond precision, safe to read from any thread.
class ManualClock final : public Clock {
public:
    explicit ManualClock(const QDateTime& start);

    QDateTime now() const override;
    void set(const QDateTime& instant);
    void advance(std::chrono::milliseconds step);

private:
    std::atomic<qint64> _msecsSinceEpoch;
};

} // namespace varnoq
