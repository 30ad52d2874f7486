#pragma once

#include <functional>
#include <mutex>

namespace varnoq {

class LiveQueryBase;

// The link from a database worker to one live query on the UI thread. The
// worker posts values through it; the live query cuts it when destroyed.
class LiveSink
{
public:
    explicit LiveSink(LiveQueryBase* target) : _target(target) {}

    // Runs apply(target) on the UI thread, unless the live query is gone by then.
    void post(std::function<void(LiveQueryBase*)> apply);
    void detach();
    bool isDetached();

private:
    std::mutex _mutex;
    LiveQueryBase* _target;
};

} // namespace varnoq
