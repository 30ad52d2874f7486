#pragma once

#include <chrono>
#include <functional>

namespace varnoq {

// A one-shot timer of the sync scheduler; tests drive a fake one.
class SyncTimer {
public:
    virtual ~SyncTimer() = default;

    // (Re)starts the timer: fire runs once after the delay unless cancelled
    // or restarted first.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

} // namespace varnoq
