/*
 * Runs callbacks on QTimer objects that are found by integer handles. An entry in the map means
 * that the timer is still active.
 */
#include "ShellTimers.h"

#include <QTimer>

namespace varnoq {

ShellTimers& ShellTimers::system()
{
    static QtShellTimers* timers = new QtShellTimers();
    return *timers;
}

QtShellTimers::QtShellTimers(QObject* parent)
    : QObject(parent)
{
}

int QtShellTimers::start(int milliseconds, std::function<void()> fn, bool repeating)
{
    // Handles count up from 1, so callers can use 0 for no timer.
    const int handle = _next++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(!repeating);
    timer->setInterval(milliseconds);
    connect(timer, &QTimer::timeout, this, [this, handle, repeating, fn = std::move(fn)] {
        // A single-shot entry is removed before its callback runs, so the callback already sees
        // the handle as inactive and may start another timer.
        if (!repeating)
            cancel(handle);
        fn();
    });
    _timers[handle] = timer;
    timer->start();
    return handle;
}

void QtShellTimers::cancel(int handle)
{
    auto it = _timers.find(handle);
    if (it == _timers.end())
        return;
    it->second->stop();
    // Deletion is deferred because cancel can run inside this timer's own timeout signal.
    it->second->deleteLater();
    _timers.erase(it);
}

bool QtShellTimers::isActive(int handle) const
{
    return _timers.count(handle) > 0;
}

} // namespace varnoq
