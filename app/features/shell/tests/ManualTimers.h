/*
 * Keeps a simulated clock and a table of callbacks, so that the test decides when delayed work
 * happens. Starting a timer files its callback under a fresh handle with a due time, and advancing
 * the clock runs what has fallen due by then. No callback runs from anywhere else.
 */
#pragma once

#include "features/shell/ShellTimers.h"

#include <map>

namespace varnoq::testing {

// Timers that run only when the test advances the time.
class ManualTimers : public ShellTimers {
public:
    int start(int milliseconds, std::function<void()> fn, bool repeating = false) override
    {
        const int handle = _next++;
        _timers[handle] = Timer{_now + milliseconds, milliseconds, repeating, std::move(fn)};
        return handle;
    }
    void cancel(int handle) override { _timers.erase(handle); }
    bool isActive(int handle) const override { return _timers.count(handle) > 0; }

    // Moves the time on, firing every timer that falls due, in order.
    void advance(int milliseconds)
    {
        const qint64 end = _now + milliseconds;
        for (;;) {
            auto due = _timers.end();
            for (auto it = _timers.begin(); it != _timers.end(); ++it) {
                // The strict comparison lets the lowest handle win a tie, so timers due together
                // fire in the order they were started.
                if (it->second.at <= end && (due == _timers.end() || it->second.at < due->second.at))
                    due = it;
            }
            if (due == _timers.end())
                break;
            // The clock stands at the due time during the callback: in advance(100), a 30 ms timer
            // that starts a 50 ms one fires at 30 and the new one at 80.
            _now = due->second.at;
            auto fn = due->second.fn;
            if (due->second.repeating)
                due->second.at += due->second.interval;
            else
                _timers.erase(due);
            fn();
        }
        _now = end;
    }
    int pending() const { return int(_timers.size()); }
    // The intervals of the timers waiting now.
    std::vector<int> intervals() const
    {
        std::vector<int> out;
        for (const auto& [id, t] : _timers)
            out.push_back(t.interval);
        return out;
    }

private:
    struct Timer {
        qint64 at;
        int interval;
        bool repeating;
        std::function<void()> fn;
    };
    std::map<int, Timer> _timers;
    qint64 _now = 0;
    int _next = 1;
};

} // namespace varnoq::testing
