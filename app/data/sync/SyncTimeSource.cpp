/*
 * Supplies the timers and monotonic time of the running app: the system source hands out
 * single-shot QTimers and reads elapsed time from a counter it starts itself. A timer fires
 * through the event loop of the thread that made it.
 */
#include "data/sync/SyncTimeSource.h"

#include <QElapsedTimer>
#include <QTimer>

namespace varnoq {

namespace {

class QtSyncTimer final : public SyncTimer {
public:
    QtSyncTimer()
    {
        _timer.setSingleShot(true);
        _timer.setTimerType(Qt::CoarseTimer);
        // The callback leaves the member before it runs, because it may call start again; clearing
        // _fire after the call would wipe the callback just set.
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            auto fire = std::move(_fire);
            _fire = nullptr;
            if (fire)
                fire();
        });
    }

    void start(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        _fire = std::move(fire);
        _timer.start(delay);
    }
    void cancel() override
    {
        _timer.stop();
        _fire = nullptr;
    }
    bool isActive() const override { return _timer.isActive(); }

private:
    QTimer _timer;
    std::function<void()> _fire;
};

class SystemSyncTimeSource final : public SyncTimeSource {
public:
    // Time counts from the construction of this source, so readings of two sources cannot be
    // compared.
    SystemSyncTimeSource() { _started.start(); }

    std::unique_ptr<SyncTimer> makeTimer() override { return std::make_unique<QtSyncTimer>(); }
    std::chrono::milliseconds elapsed() const override { return std::chrono::milliseconds(_started.elapsed()); }

private:
    QElapsedTimer _started;
};

} // namespace

std::shared_ptr<SyncTimeSource> SyncTimeSource::system()
{
    return std::make_shared<SystemSyncTimeSource>();
}

} // namespace varnoq
