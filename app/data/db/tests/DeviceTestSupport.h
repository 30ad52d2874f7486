#pragma once

// Helpers of the tests of the system entries, store files, demo store and
// picture stores.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>

#include <type_traits>

namespace varnoq::devicetest {

// Waits for a future on the test's thread while serving its event loop, so
// that continuations bound to the thread can run.
template <class T>
T awaitFuture(QFuture<T> future)
{
    QDeadlineTimer deadline(30000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    future.waitForFinished();
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// Serves the event loop until done() holds or the time is up.
template <class F>
bool waitUntil(F done, int milliseconds = 30000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace varnoq::devicetest
