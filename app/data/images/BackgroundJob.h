#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <type_traits>

namespace varnoq {

// Runs file and codec work off the UI thread, on Qt's global thread pool.
// Unlike QtConcurrent::run, an exception reaches the future as it was
// thrown, so callers catch the library's own exception types.
class BackgroundJob
{
public:
    template <class F>
    static auto run(F fn) -> QFuture<std::invoke_result_t<F&>>
    {
        using R = std::invoke_result_t<F&>;
        auto promise = std::make_shared<QPromise<R>>();
        QFuture<R> future = promise->future();
        promise->start();
        QThreadPool::globalInstance()->start([promise, fn = std::move(fn)]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    fn();
                } else {
                    promise->addResult(fn());
                }
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return future;
    }
};

} // namespace varnoq
