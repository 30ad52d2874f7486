#pragma once

#include "data/db/engine/PromiseHandoff.h"

#include <QFuture>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <type_traits>

namespace varnoq {

// Runs file and codec work off the UI thread, on Qt's global thread pool.
// Unlike QtConcurrent::run, an exception reaches the future as it was
// thrown, so callers catch the library's own exception types. The future
// finishes on the thread that asked for the work (see PromiseHandoff).
class BackgroundJob
{
public:
    template <class F>
    static auto run(F fn) -> QFuture<std::invoke_result_t<F&>>
    {
        using R = std::invoke_result_t<F&>;
        PromiseHandoff<R> promise;
        QFuture<R> future = promise.future();
        QThreadPool::globalInstance()->start([promise, fn = std::move(fn)]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    fn();
                    promise.deliver();
                } else {
                    promise.deliver(fn());
                }
            } catch (...) {
                promise.fail(std::current_exception());
            }
        });
        return future;
    }
};

} // namespace varnoq
