#pragma once

#include <QFuture>
#include <QFutureInterface>
#include <QPromise>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace varnoq {

class HandoffLine;
class HandoffTicket;

// The promise of work done on another thread, finished on the thread that
// asked for it.
//
// Qt 6.4 may run a continuation twice (the second time with nothing left in
// it, which crashes) when `.then()` is attached on one thread while another
// thread finishes the future. So the worker only delivers the outcome; the
// future is finished, and its continuations run, on the asking thread: once
// it returns to its event loop, or at once when it waits on the future
// (waitForFinished(), result()). The futures of one line finish in the
// order their work was done.
//
// When the asking thread is not the application's thread, the worker
// finishes the future itself, as Qt does.
template <class T>
class PromiseHandoff
{
public:
    explicit PromiseHandoff(std::shared_ptr<HandoffLine> line = nullptr);

    QFuture<T> future() const { return _promise->future(); }

    // On the worker, once; later calls are ignored.
    template <class U = T>
    void deliver(U&& value) const
        requires(!std::is_void_v<T>)
    {
        handOver([promise = _promise, value = T(std::forward<U>(value))]() mutable {
            promise->addResult(std::move(value));
            promise->finish();
        });
    }
    void deliver() const
        requires std::is_void_v<T>
    {
        handOver([promise = _promise] { promise->finish(); });
    }
    void fail(std::exception_ptr error) const
    {
        handOver([promise = _promise, error] {
            promise->setException(error);
            promise->finish();
        });
    }

private:
    void handOver(std::function<void()> finish) const;

    std::shared_ptr<QPromise<T>> _promise;
    std::shared_ptr<HandoffTicket> _ticket;
};

// What a PromiseHandoff needs without its result type.
namespace handoff_detail {
std::shared_ptr<HandoffTicket> ticketFor(QFutureInterfaceBase& future, std::shared_ptr<HandoffLine> line);
void handOver(const std::shared_ptr<HandoffTicket>& ticket, std::function<void()> finish);
} // namespace handoff_detail

// The futures of one worker, in the order they were asked for.
std::shared_ptr<HandoffLine> makeHandoffLine();

template <class T>
PromiseHandoff<T>::PromiseHandoff(std::shared_ptr<HandoffLine> line)
{
    QFutureInterface<T> interface;
    interface.reportStarted();
    _ticket = handoff_detail::ticketFor(interface, std::move(line));
    _promise = std::make_shared<QPromise<T>>(interface);
}

template <class T>
void PromiseHandoff<T>::handOver(std::function<void()> finish) const
{
    handoff_detail::handOver(_ticket, std::move(finish));
}

} // namespace varnoq
