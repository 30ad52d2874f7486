#pragma once

#include "data/db/engine/Database.h"

#include <future>

namespace varnoq {

// Holds a database's worker in a job until release() (or the end of the
// scope), so that what a test queues meanwhile is all waiting when it
// starts again.
class HeldWorker
{
public:
    explicit HeldWorker(Database& db)
    {
        auto opened = _gate.get_future().share();
        db.run([opened](Connection&) { opened.wait(); });
    }
    ~HeldWorker() { release(); }
    HeldWorker(const HeldWorker&) = delete;
    HeldWorker& operator=(const HeldWorker&) = delete;

    void release()
    {
        if (_released)
            return;
        _released = true;
        _gate.set_value();
    }

private:
    std::promise<void> _gate;
    bool _released = false;
};

} // namespace varnoq
