#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <coroutine>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

// Lets a function that returns QFuture<T> be written as a coroutine that
// co_awaits other QFutures. The body starts at once; each co_await resumes
// on the thread that started it (the UI thread) once the awaited future is
// finished, and yields its result or rethrows its failure. A value or an
// exception leaving the body finishes the returned future.
//
//   QFuture<int> countBoth(PosDao dao) {
//       const qint64 a = co_await dao.pendingPushCount();
//       const qint64 b = co_await dao.pendingPushCount();
//       co_return int(a + b);
//   }
//
// Parameters are copied into the coroutine. A member function of a QObject
// resumes only while that object lives: once it is destroyed, the body
// stays suspended for good. Any other member function captures `this`,
// which must outlive the body.

namespace varnoq::coro {

template <class T>
struct FutureAwaiter {
    QFuture<T> future;
    QPointer<QObject> context;
    bool hasContext = false;

    bool await_ready() const { return future.isFinished(); }

    void await_suspend(std::coroutine_handle<> handle)
    {
        if (hasContext && context.isNull())
            return; // the owner is gone: never resume
        auto* watcher = new QFutureWatcher<T>(context.data());
        // A future that finishes while the watcher attaches to it can report
        // finished twice; the body resumes once.
        auto resumed = std::make_shared<bool>(false);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, handle, resumed] {
            if (std::exchange(*resumed, true))
                return;
            watcher->deleteLater();
            handle.resume();
        });
        watcher->setFuture(future);
    }

    T await_resume()
    {
        future.waitForFinished(); // rethrows a stored failure
        if constexpr (!std::is_void_v<T>) {
            if (future.resultCount() == 0)
                throw std::runtime_error("the awaited operation was cancelled");
            return future.result();
        } else {
            if (future.isCanceled())
                throw std::runtime_error("the awaited operation was cancelled");
        }
    }
};

template <class T>
struct FuturePromiseBase {
    std::shared_ptr<QPromise<T>> promise = std::make_shared<QPromise<T>>();
    QPointer<QObject> context;
    bool hasContext = false;

    // A member coroutine of a QObject receives the object first.
    FuturePromiseBase() = default;
    template <class First, class... Rest>
    explicit FuturePromiseBase(First& first, Rest&...)
    {
        if constexpr (std::is_base_of_v<QObject, std::remove_cvref_t<First>>) {
            context = const_cast<std::remove_cvref_t<First>*>(&first);
            hasContext = true;
        }
    }

    QFuture<T> get_return_object()
    {
        promise->start();
        return promise->future();
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception()
    {
        promise->setException(std::current_exception());
        promise->finish();
    }
    template <class U>
    FutureAwaiter<U> await_transform(QFuture<U> future)
    {
        return FutureAwaiter<U> { std::move(future), context, hasContext };
    }
};

template <class T>
struct FuturePromise : FuturePromiseBase<T> {
    using FuturePromiseBase<T>::FuturePromiseBase;
    template <class U>
    void return_value(U&& value)
    {
        this->promise->addResult(T(std::forward<U>(value)));
        this->promise->finish();
    }
};

template <>
struct FuturePromise<void> : FuturePromiseBase<void> {
    using FuturePromiseBase<void>::FuturePromiseBase;
    void return_void() { promise->finish(); }
};

} // namespace varnoq::coro

template <class T, class... Args>
struct std::coroutine_traits<QFuture<T>, Args...> {
    using promise_type = varnoq::coro::FuturePromise<T>;
};
