#pragma once

#include <QDateTime>

namespace varnoq {

// The source of the current time. Code that depends on "now" takes a Clock so
// that tests can move time by hand instead of sleeping.
class Clock {
public:
    virtual ~Clock() = default;

    // The current instant, in UTC.
    virtual QDateTime now() const = 0;

    // The wall clock of the computer, shared by the whole process.
    static const Clock& system();
};

} // namespace varnoq
