/*
 * Replaces real waiting in scheduler tests: time stands still until advance moves it, and
 * callbacks run inside that call on the caller's stack. Each timer made here is owned by its
 * receiver, while the source keeps a plain pointer to it for finding the next one due. The source
 * must therefore outlive its timers, whose destructors take them off that list.
 */
#pragma once

#include "data/sync/SyncTimeSource.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace varnoq::test {

// Timers and monotonic time that move only when the test advances them.
class FakeSyncTime : public SyncTimeSource {
public:
    class Timer : public SyncTimer {
    public:
        explicit Timer(FakeSyncTime* time)
            : _time(time)
        {
        }
        ~Timer() override { std::erase(_time->_timers, this); }
        void start(std::chrono::milliseconds delay, std::function<void()> fire) override
        {
            // The due time is absolute, so a restart replaces the earlier deadline along with its
            // callback.
            _due = _time->_now + delay;
            _delay = delay;
            _fire = std::move(fire);
            _active = true;
        }
        void cancel() override
        {
            _active = false;
            _fire = nullptr;
        }
        bool isActive() const override { return _active; }

        std::chrono::milliseconds due() const { return _due; }
        std::chrono::milliseconds delay() const { return _delay; }

    private:
        friend class FakeSyncTime;
        FakeSyncTime* _time;
        std::chrono::milliseconds _due { 0 };
        std::chrono::milliseconds _delay { 0 };
        std::function<void()> _fire;
        bool _active = false;
    };

    std::unique_ptr<SyncTimer> makeTimer() override
    {
        auto timer = std::make_unique<Timer>(this);
        _timers.push_back(timer.get());
        return timer;
    }
    std::chrono::milliseconds elapsed() const override { return _now; }

    // Moves time on by step, firing each timer that falls due on the way
    // (in order of due time); settle runs after each firing.
    template <class Settle>
    void advance(std::chrono::milliseconds step, Settle settle)
    {
        // From 100000 with a step of 500, a timer that restarts itself every 200 fires at 100200
        // and 100400; its next deadline, 100600, stays pending and time ends at 100500.
        const auto target = _now + step;
        while (true) {
            Timer* next = nullptr;
            // The search starts afresh after each firing, because a callback may start, cancel or
            // destroy timers. The strict comparison lets the timer made first win when two are due
            // together.
            for (Timer* t : _timers) {
                if (t->_active && t->_due <= target && (!next || t->_due < next->_due))
                    next = t;
            }
            if (!next)
                break;
            // A deadline already past, as after a negative delay, fires without turning time back.
            _now = std::max(_now, next->_due);
            // The timer is made inactive and its callback moved out before the call, so that a
            // restart from inside the callback survives. The timer is not touched afterwards, so
            // the callback may also destroy it.
            next->_active = false;
            auto fire = std::move(next->_fire);
            next->_fire = nullptr;
            if (fire)
                fire();
            settle();
        }
        _now = target;
    }

    // The active timer due first, if any.
    const Timer* nextDue() const
    {
        const Timer* next = nullptr;
        for (const Timer* t : _timers) {
            if (t->_active && (!next || t->_due < next->_due))
                next = t;
        }
        return next;
    }
    bool anyActive() const { return nextDue() != nullptr; }

private:
    std::chrono::milliseconds _now { 100000 };
    std::vector<Timer*> _timers;
};

} // namespace varnoq::test
