/*
 * Drives the sync service from triggers, timers, application state and the change watch. After a
 * run or a status change, _scheduleNext picks one next step: a retry after a failure, another run
 * while rows wait, or a watch call when nothing does. Each such decision makes a new generation
 * token, and timers and resumed coroutines act only if theirs is still the current one. That is
 * how an older decision is dropped when a newer one, a stop or a move to the background overtakes
 * it.
 */
#include "data/sync/SyncScheduler.h"

#include "data/sync/FutureCoroutine.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <random>

namespace varnoq {

using std::chrono::milliseconds;

SyncScheduler::SyncScheduler(std::shared_ptr<SyncService> service, std::shared_ptr<SyncWatcher> watcher, PosDao dao,
    SyncSchedulerOptions options, QObject* parent)
    : QObject(parent)
    , _service(std::move(service))
    , _watcher(std::move(watcher))
    , _dao(std::move(dao))
    , _options(std::move(options))
{
    // Both defaults must be in place before the timers are made and _arm asks for a random number.
    if (!_options.time)
        _options.time = SyncTimeSource::system();
    if (!_options.random) {
        auto generator = std::make_shared<std::mt19937>(std::random_device {}());
        _options.random = [generator] { return std::uniform_real_distribution<double>(0.0, 1.0)(*generator); };
    }
    _retryTimer = _options.time->makeTimer();
    _debounceTimer = _options.time->makeTimer();
    _watchTimer = _options.time->makeTimer();
}

SyncScheduler::~SyncScheduler()
{
    stop();
}

void SyncScheduler::_observe(bool on)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (on == _observing || app == nullptr)
        return;
    // Only a GUI application reports its state; the signal is looked up by
    // name so that this layer does not depend on Qt GUI.
    const int signal = app->metaObject()->indexOfSignal("applicationStateChanged(Qt::ApplicationState)");
    // Without a GUI application _observing stays false and _foreground keeps its value, so the
    // scheduler still runs.
    if (signal < 0)
        return;
    if (on)
        connect(app, SIGNAL(applicationStateChanged(Qt::ApplicationState)), this,
            SLOT(didChangeAppLifecycleState(Qt::ApplicationState)));
    else
        disconnect(app, SIGNAL(applicationStateChanged(Qt::ApplicationState)), this,
            SLOT(didChangeAppLifecycleState(Qt::ApplicationState)));
    _observing = on;
}

void SyncScheduler::start()
{
    if (_started)
        return;
    _observe(true);
    _started = true;
    if (!_statusSubscription)
        _statusSubscription = connect(_service.get(), &SyncService::statusChanged, this, &SyncScheduler::_onStatus);
    // In the background nothing runs yet; the return to the foreground starts the first run.
    if (_foreground)
        _runSync();
}

// Resetting the generation makes coroutines that are still waiting return without acting.
// _lastWatchStart and _lastWatchEnd are kept, so the watch spacing also holds across a quick stop
// and start.
void SyncScheduler::stop()
{
    _observe(false);
    _started = false;
    _generation.reset();
    _retryTimer->cancel();
    _debounceTimer->cancel();
    _watchTimer->cancel();
    _watchInFlight.reset();
    _watchPause = milliseconds(0);
    _runFromWatch = false;
    if (_statusSubscription)
        disconnect(_statusSubscription);
    _statusSubscription = {};
    // State changes are no longer observed after a stop, so an old background value could
    // otherwise block the next start.
    _foreground = true;
}

void SyncScheduler::trigger()
{
    if (!_started || !_foreground)
        return;
    _debounceTimer->start(debounce, [this] { _runSync(); });
}

void SyncScheduler::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    const bool wasForeground = _foreground;
    _foreground = state == Qt::ApplicationActive || state == Qt::ApplicationInactive;
    if (_foreground) {
        // A change between Active and Inactive starts nothing; only a real return from the
        // background does, and without the debounce.
        if (!wasForeground && _started)
            _runSync();
        return;
    }
    // A run under way is not interrupted, but its _scheduleNext will return early. A debounced
    // trigger dropped here is made up for by the run on return.
    _generation.reset();
    _retryTimer->cancel();
    _debounceTimer->cancel();
    _watchTimer->cancel();
}

bool SyncScheduler::_current(const std::shared_ptr<Generation>& token) const
{
    return token && _generation == token && _started && _foreground;
}

QFuture<void> SyncScheduler::_runSync()
{
    _generation.reset();
    _retryTimer->cancel();
    _watchTimer->cancel();
    if (!_started || !_foreground)
        co_return;
    // Read and cleared before the first wait, so that the flag counts for this run only.
    const bool fromWatch = std::exchange(_runFromWatch, false);
    bool moved = false;
    std::exception_ptr error;
    try {
        // If the service is already running, this joins that run.
        const SyncReport report = co_await _service->syncNow();
        moved = report.pushed > 0 || report.pulled > 0;
    } catch (...) {
        error = std::current_exception();
    }
    if (error && _options.crashReporter)
        _options.crashReporter->recordException(error);
    // A run that moved data ends the watch pause; a change that moved
    // nothing lengthens it.
    if (moved)
        _watchPause = milliseconds(0);
    else if (fromWatch)
        _watchPause = std::clamp(_watchPause * 2, watchSpacing, watchPauseCap);
    co_await _scheduleNext();
}

QFuture<void> SyncScheduler::_scheduleNext()
{
    auto token = std::make_shared<Generation>();
    _generation = token;
    _retryTimer->cancel();
    if (!_started || !_foreground)
        co_return;
    const SyncStatus status = _service->status();
    qint64 pending = 1;
    try {
        pending = co_await _dao.pendingPushCount();
    } catch (...) {
        pending = 1; // unknown: look again after the usual pause
    }
    // A run, a stop or another _scheduleNext may have come in during the wait; only the newest may
    // set a timer.
    if (!_current(token))
        co_return;
    _retryTimer->cancel();
    if (status.phase == SyncPhase::failed) {
        const int n = std::clamp(status.failures, 1, 5);
        // One failure gives 10 s, three give 40 s, and five give 160 s, cut to 120 s.
        const milliseconds delay = std::min(failureBase * (1 << (n - 1)), failureCap);
        _arm(token, delay);
    } else if (pending == 0) {
        _idle(token);
    } else {
        _arm(token, pendingDelay);
    }
}

void SyncScheduler::_arm(const std::shared_ptr<Generation>& token, milliseconds delay)
{
    _retryTimer->cancel();
    const double r = _options.random();
    // With r from 0 up to 1 the factor is 0.8 to 1.2, so 10 s becomes 8 to 12 s.
    const auto length = milliseconds(std::llround(double(delay.count()) * (0.8 + 0.4 * r)));
    _retryTimer->start(length, [this, token] {
        if (_current(token))
            _runSync();
    });
}

void SyncScheduler::_idle(const std::shared_ptr<Generation>& token)
{
    if (!_current(token))
        return;
    if (_watchInFlight && !_watchInFlight->isFinished()) {
        _watchAndAct(token); // joins the call under way
        return;
    }
    // Watch calls start at least watchSpacing apart and keep the pause
    // after the previous one.
    const milliseconds now = _options.time->elapsed();
    milliseconds earliest = now;
    if (_lastWatchStart)
        earliest = std::max(earliest, *_lastWatchStart + watchSpacing);
    if (_lastWatchEnd)
        earliest = std::max(earliest, *_lastWatchEnd + _watchPause);
    // If the last call started at 5000 ms and ended at 5200 ms with a pause of 4000 ms, the next
    // may start at 9200 ms. The timer comes back to _idle, which checks everything again.
    if (earliest > now) {
        _watchTimer->start(earliest - now, [this, token] { _idle(token); });
        return;
    }
    _watchAndAct(token);
}

QFuture<void> SyncScheduler::_watchAndAct(std::shared_ptr<Generation> token)
{
    if (!_watchInFlight || _watchInFlight->isFinished())
        _lastWatchStart = _options.time->elapsed();
    // Copied because a stop and restart during the wait can begin another call and overwrite the
    // member.
    const milliseconds started = *_lastWatchStart;
    const WatchOutcome outcome = co_await _waitOnce();
    const milliseconds ended = _options.time->elapsed();
    _lastWatchEnd = ended;
    if (!_current(token))
        co_return;
    // A call that lasted at least watchSpacing shows that the server held it, so no extra pause is
    // needed.
    const bool held = ended - started >= watchSpacing;
    switch (outcome) {
    case WatchOutcome::changed:
        if (held)
            _watchPause = milliseconds(0);
        _runFromWatch = true;
        _runSync();
        break;
    case WatchOutcome::quiet:
        _watchPause = held ? milliseconds(0) : std::clamp(_watchPause * 2, watchSpacing, watchPauseCap);
        _idle(token);
        break;
    case WatchOutcome::failed:
        // The timer leads to a full sync run and not straight to another watch call.
        _arm(token, watchFailedDelay);
        break;
    case WatchOutcome::unsupported:
        _arm(token, watchUnsupportedDelay);
        break;
    }
}

// Hands the same future to callers of different generations, so they share one server call.
QFuture<WatchOutcome> SyncScheduler::_waitOnce()
{
    // A finished call is no longer in flight.
    if (_watchInFlight && !_watchInFlight->isFinished())
        return *_watchInFlight;
    _watchInFlight = _watcher->waitOnce();
    return *_watchInFlight;
}

void SyncScheduler::_onStatus(const SyncStatus& status)
{
    if (!_started)
        return;
    if (status.phase == SyncPhase::syncing || status.phase == SyncPhase::bootstrapping) {
        _retryTimer->cancel();
        return;
    }
    // Reacts to runs started elsewhere too. For the scheduler's own run, the _scheduleNext at the
    // end of _runSync replaces this one.
    _scheduleNext();
}

} // namespace varnoq
