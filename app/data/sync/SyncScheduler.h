#pragma once

#include "data/db/PosDao.h"
#include "data/sync/SyncSchedulerOptions.h"
#include "data/sync/SyncService.h"
#include "data/sync/SyncTrigger.h"
#include "data/sync/SyncWatcher.h"

#include <QFuture>
#include <QObject>
#include <memory>
#include <optional>

namespace varnoq {

// Decides when the sync engine runs: 800 ms after the last trigger; 10 s
// later while unsynced rows wait; after a failed pass 10 s x 2^(n-1)
// (n = failures held to 1..5, at most 120 s); while nothing waits, as soon
// as the change watch reports news. Retry delays carry a random factor of
// 0.8 to 1.2. Runs only between start and stop and only while the
// application is in the foreground (Active or Inactive; Hidden and
// Suspended are the background). Lives on the UI thread.
//
//   auto watcher = std::make_shared<SyncWatcher>(dao, gateway, tokens);
//   auto scheduler = std::make_shared<SyncScheduler>(service, watcher, dao);
//   scheduler->start();      // the home shell, when it opens
//   scheduler->trigger();    // after a write meant for the cloud
//   scheduler->stop();       // when it closes
class SyncScheduler : public QObject, public SyncTrigger {
    Q_OBJECT

public:
    SyncScheduler(std::shared_ptr<SyncService> service, std::shared_ptr<SyncWatcher> watcher, PosDao dao,
        SyncSchedulerOptions options = {}, QObject* parent = nullptr);
    ~SyncScheduler() override;

    static constexpr std::chrono::milliseconds debounce { 800 };
    static constexpr std::chrono::milliseconds pendingDelay { 10000 };
    static constexpr std::chrono::milliseconds failureBase { 10000 };
    static constexpr std::chrono::milliseconds failureCap { 120000 };
    static constexpr std::chrono::milliseconds watchFailedDelay { 10000 };
    static constexpr std::chrono::milliseconds watchUnsupportedDelay { 60000 };
    // Watch calls start at least this far apart; quiet answers that come
    // too soon (or changes that moved nothing) double a pause up to the cap.
    static constexpr std::chrono::milliseconds watchSpacing { 1000 };
    static constexpr std::chrono::milliseconds watchPauseCap { 30000 };

    // Starts automatic sync (a second call while started does nothing).
    void start();
    // Stops it; start may follow again.
    void stop();
    // Asks for a run soon after a local write; returns at once.
    void trigger() override;

    bool started() const { return _started; }
    bool foreground() const { return _foreground; }

public slots:
    // Application state: Active and Inactive are the foreground.
    void didChangeAppLifecycleState(Qt::ApplicationState state);

private:
    struct Generation {};
    QFuture<void> _runSync();
    QFuture<void> _scheduleNext();
    void _arm(const std::shared_ptr<Generation>& token, std::chrono::milliseconds delay);
    void _idle(const std::shared_ptr<Generation>& token);
    QFuture<void> _watchAndAct(std::shared_ptr<Generation> token);
    QFuture<WatchOutcome> _waitOnce();
    void _onStatus(const SyncStatus& status);
    bool _current(const std::shared_ptr<Generation>& token) const;
    void _observe(bool on);

    std::shared_ptr<SyncService> _service;
    std::shared_ptr<SyncWatcher> _watcher;
    PosDao _dao;
    SyncSchedulerOptions _options;

    std::unique_ptr<SyncTimer> _retryTimer;
    std::unique_ptr<SyncTimer> _debounceTimer;
    std::unique_ptr<SyncTimer> _watchTimer;
    QMetaObject::Connection _statusSubscription;
    bool _observing = false;
    bool _started = false;
    bool _foreground = true;
    std::shared_ptr<Generation> _generation;
    std::optional<QFuture<WatchOutcome>> _watchInFlight;
    // Watch pacing: when the last call started and ended, the pause after
    // it, and whether the run under way was started by the watch.
    std::optional<std::chrono::milliseconds> _lastWatchStart;
    std::optional<std::chrono::milliseconds> _lastWatchEnd;
    std::chrono::milliseconds _watchPause { 0 };
    bool _runFromWatch = false;
};

} // namespace varnoq
