#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>

#include <coroutine>
#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace varnoq {

// A coroutine that hands its outcome over as a QFuture. Inside it,
// `co_await` of a QFuture waits without blocking and goes on, on the calling
// (UI) thread, once that future is done; its failure is thrown at the
// co_await. A failure escaping the coroutine fails the returned future.
//
//   AsyncTask<int> countTwice(PosDao dao)
//   {
//       const int a = co_await dao.pendingPushCount();
//       const int b = co_await dao.pendingPushCount();
//       co_return a + b;
//   }
//   QFuture<int> f = countTwice(dao).future();
//
// Arguments are taken by value: the coroutine outlives the call. Only a
// named future can be awaited (`auto f = dao.read(); co_await f;`): the
// compiler this code is built with mishandles temporaries that live across
// a suspension, so none may appear in an awaited expression or a co_return.
template <class T>
class AsyncTask;

namespace async_detail {

template <class U>
struct FutureAwaiter
{
    const QFuture<U>* awaited; // a named future in the coroutine's frame

    bool await_ready() const { return awaited->isFinished(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // A watcher also reports a cancelled future, which a continuation
        // would silently skip.
        auto* watcher = new QFutureWatcher<U>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, handle] {
            watcher->deleteLater();
            handle.resume();
        });
        watcher->setFuture(*awaited);
    }
    U await_resume()
    {
        QFuture<U> future = *awaited;
        future.waitForFinished(); // rethrows the future's failure
        if (future.isCanceled())
            throw std::runtime_error("the operation was cancelled");
        if constexpr (!std::is_void_v<U>)
            return future.result();
    }
};

template <class T>
struct PromiseBase
{
    std::shared_ptr<QPromise<T>> promise = std::make_shared<QPromise<T>>();

    PromiseBase() { promise->start(); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception()
    {
        promise->setException(std::current_exception());
        promise->finish();
    }
    template <class U>
    FutureAwaiter<U> await_transform(const QFuture<U>& future)
    {
        return FutureAwaiter<U>{&future};
    }
    template <class U>
    FutureAwaiter<U> await_transform(QFuture<U>&& future) = delete;
};

} // namespace async_detail

template <class T>
class AsyncTask
{
public:
    struct promise_type : async_detail::PromiseBase<T>
    {
        AsyncTask get_return_object() { return AsyncTask(this->promise->future()); }
        template <class V>
        void return_value(V&& value)
        {
            this->promise->addResult(T(std::forward<V>(value)));
            this->promise->finish();
        }
    };

    QFuture<T> future() const { return _future; }
    operator QFuture<T>() const { return _future; }

private:
    explicit AsyncTask(QFuture<T> future) : _future(std::move(future)) {}
    QFuture<T> _future;
};

template <>
class AsyncTask<void>
{
public:
    struct promise_type : async_detail::PromiseBase<void>
    {
        AsyncTask get_return_object() { return AsyncTask(this->promise->future()); }
        void return_void() { this->promise->finish(); }
    };

    QFuture<void> future() const { return _future; }
    operator QFuture<void>() const { return _future; }

private:
    explicit AsyncTask(QFuture<void> future) : _future(std::move(future)) {}
    QFuture<void> _future;
};

} // namespace varnoq
