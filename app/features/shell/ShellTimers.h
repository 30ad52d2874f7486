#pragma once

#include <QObject>

#include <functional>
#include <map>

class QTimer;

namespace varnoq {

// The timers of the shell's controllers, so that tests can move time by
// hand. A handle is a positive id; cancelling an unknown or finished handle
// does nothing.
class ShellTimers {
public:
    virtual ~ShellTimers() = default;
    // Calls fn once after `milliseconds` (or every `milliseconds` when
    // repeating) until cancelled.
    virtual int start(int milliseconds, std::function<void()> fn, bool repeating = false) = 0;
    virtual void cancel(int handle) = 0;
    virtual bool isActive(int handle) const = 0;

    // The process's timers, on the UI thread's event loop.
    static ShellTimers& system();
};

// ShellTimers over QTimer.
class QtShellTimers : public QObject, public ShellTimers {
public:
    explicit QtShellTimers(QObject* parent = nullptr);
    int start(int milliseconds, std::function<void()> fn, bool repeating = false) override;
    void cancel(int handle) override;
    bool isActive(int handle) const override;

private:
    std::map<int, QTimer*> _timers;
    int _next = 1;
};

} // namespace varnoq
