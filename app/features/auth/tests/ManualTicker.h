/*
 * Lets a test decide when time passes. Tickers made by the factory add themselves to their
 * ManualTickers on construction and leave it on destruction, and a running one ticks when tickAll
 * or its own fire is called. Both sides hold plain pointers, so the ManualTickers must outlive its
 * tickers and factories.
 */
#pragma once

#include "features/auth/Ticker.h"

#include <vector>

namespace varnoq::testing {

// Tickers that tick only when a test says so.
class ManualTickers {
public:
    class Manual final : public Ticker {
    public:
        explicit Manual(ManualTickers* owner) : _owner(owner) { _owner->_all.push_back(this); }
        ~Manual() override { std::erase(_owner->_all, this); }
        void start(int intervalMs) override
        {
            _interval = intervalMs;
            _active = true;
        }
        void stop() override { _active = false; }
        bool isActive() const override { return _active; }
        int interval() const { return _interval; }
        void fire()
        {
            if (_active)
                emit ticked();
        }

    private:
        ManualTickers* _owner;
        bool _active = false;
        int _interval = 0;
    };

    TickerFactory factory()
    {
        return [this] { return std::unique_ptr<Ticker>(new Manual(this)); };
    }
    // One tick of every running ticker.
    void tickAll()
    {
        // Walks a copy, because a slot run by fire may create or destroy tickers; the lookup skips
        // one destroyed earlier in the round.
        const auto all = _all;
        for (Manual* t : all) {
            if (std::find(_all.begin(), _all.end(), t) != _all.end())
                t->fire();
        }
    }
    int running() const
    {
        int n = 0;
        for (const Manual* t : _all)
            n += t->isActive() ? 1 : 0;
        return n;
    }

private:
    std::vector<Manual*> _all;
};

} // namespace varnoq::testing
