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
    // Called once (under the sink's lock) when the live query is cut off, so
    // that the worker drops what it keeps for it; null clears it. False
    // (and nothing kept) when it is cut off already.
    bool setOnDetach(std::function<void()> onDetach);

private:
    std::mutex _mutex;
    LiveQueryBase* _target;
    std::function<void()> _onDetach;
};

} // namespace varnoq
