#pragma once

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QTimer>
#include <chrono>
#include <stdexcept>

namespace varnoq::test {

// Runs the event loop until the future is finished or the limit has passed;
// returns whether it finished.
template <typename T>
bool waitFor(const QFuture<T>& future, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    if (future.isFinished())
        return true;
    QEventLoop loop;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    if (!future.isFinished())
        loop.exec();
    return future.isFinished();
}

// The future's result; rethrows its failure; throws when it does not finish in time.
template <typename T>
T await(QFuture<T> future, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    if (!waitFor(future, limit))
        throw std::runtime_error("the future did not finish in time");
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

// The failure of a future that must fail with E; throws when it succeeds or fails otherwise.
template <typename E, typename T>
E failureOf(QFuture<T> future, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    try {
        await(std::move(future), limit);
    } catch (const E& error) {
        return error;
    }
    throw std::runtime_error("the future did not fail as expected");
}

} // namespace varnoq::test
