#pragma once

// Waits on what a screen does instead of on the clock: until no animation
// runs in the test's thread (every transition, behaviour, animator and
// flick has reached its end state), or until the window drew a new frame.
//
// Qt Quick's software and basic render loops advance animations with the
// thread's animation driver; this one runs them exactly like Qt's own
// (a 16 ms precise timer on real time) but lets the test ask whether any
// animation is running. It is installed once, the first time it is needed.

#include <QAnimationDriver>
#include <QBasicTimer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QQuickWindow>
#include <QTimerEvent>

namespace varnoq::testing {

class WatchedAnimationDriver final : public QAnimationDriver {
public:
    static WatchedAnimationDriver& installed()
    {
        static WatchedAnimationDriver* driver = [] {
            auto* made = new WatchedAnimationDriver;
            made->install();
            return made;
        }();
        return *driver;
    }

protected:
    void start() override
    {
        QAnimationDriver::start();
        _tick.start(16, Qt::PreciseTimer, this);
    }
    void stop() override
    {
        _tick.stop();
        QAnimationDriver::stop();
    }
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == _tick.timerId())
            advance();
        else
            QAnimationDriver::timerEvent(event);
    }

private:
    QBasicTimer _tick;
};

// True once no animation runs, within the bound. An animation started by an
// event reaches the driver a turn or two of the event loop later, so the
// rest must hold over a few turns.
inline bool waitForAnimations(int milliseconds = 30000)
{
    WatchedAnimationDriver& driver = WatchedAnimationDriver::installed();
    QDeadlineTimer deadline(milliseconds);
    int restingTurns = 0;
    while (restingTurns < 3) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        restingTurns = driver.isRunning() ? 0 : restingTurns + 1;
        if (restingTurns == 0) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    return true;
}

// True once the window has drawn a frame asked for now (polish, layout and
// bindings of the events before have run into it), within the bound.
inline bool waitForFrame(QQuickWindow* window, int milliseconds = 30000)
{
    bool swapped = false;
    const QMetaObject::Connection seen =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&swapped] { swapped = true; });
    window->update();
    QDeadlineTimer deadline(milliseconds);
    while (!swapped && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QObject::disconnect(seen);
    return swapped;
}

// True once the window is still: no animation runs, and a frame drawn after
// that started none.
inline bool waitForStill(QQuickWindow* window, int milliseconds = 30000)
{
    WatchedAnimationDriver::installed();
    QDeadlineTimer deadline(milliseconds);
    do {
        if (!waitForAnimations(int(deadline.remainingTime())) || !waitForFrame(window, int(deadline.remainingTime())))
            return false;
    } while (WatchedAnimationDriver::installed().isRunning());
    return waitForAnimations(int(deadline.remainingTime()));
}

} // namespace varnoq::testing
