#pragma once

// What every benchmark that runs the event loop shares: the program's
// application, and waits that keep its event loop turning.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFuture>

#include <type_traits>

namespace varnoq::bench {

// The program's application without a display, made on the first call.
inline void ensureCoreApplication(const char* name)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// The future's result, the event loop turning meanwhile.
template <class T>
T wait(QFuture<T> f)
{
    while (!f.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if constexpr (!std::is_void_v<T>)
        return f.result();
    else
        f.waitForFinished();
}

// Turns the event loop until `done` holds; false when `ms` ran out first.
template <class F>
bool spinUntil(F done, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

} // namespace varnoq::bench
