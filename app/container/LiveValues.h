#pragma once

#include "container/AsyncValue.h"
#include "container/ValueRef.h"
#include "data/db/engine/LiveQuery.h"

#include <QCoreApplication>
#include <QFuture>

#include <exception>
#include <memory>

namespace varnoq {

// A live value over a live query: loading until its first result, then each
// result mapped; a failure keeps the last value and carries the error. The
// query lives as long as this making of the value (it is re-opened when a
// followed value changes).
template <class T, class Q, class Map>
AsyncValue<T> liveValue(ValueRef& ref, std::unique_ptr<LiveQuery<Q>> query, Map map)
{
    auto set = ref.setter<AsyncValue<T>>();
    LiveQuery<Q>* q = query.release();
    q->setParent(ref.context());
    auto last = std::make_shared<std::optional<T>>();
    if (const AsyncValue<T>* previous = ref.previous<AsyncValue<T>>())
        *last = previous->value;
    QObject::connect(q, &LiveQueryBase::changed, ref.context(), [q, set, last, map] {
        if (!q->value())
            return;
        *last = map(*q->value());
        set(AsyncValue<T>::data(**last));
    });
    QObject::connect(q, &LiveQueryBase::failed, ref.context(), [q, set, last] {
        set(AsyncValue<T>::failure(q->errorText(), *last));
    });
    if (q->value()) {
        *last = map(*q->value());
        return AsyncValue<T>::data(**last);
    }
    return AsyncValue<T>::pending(*last);
}

template <class T>
AsyncValue<T> liveValue(ValueRef& ref, std::unique_ptr<LiveQuery<T>> query)
{
    return liveValue<T>(ref, std::move(query), [](const T& v) { return v; });
}

// The text of a failure for an AsyncValue.
QString errorTextOf(const std::exception_ptr& error);

// A deferred value: loading until the future finishes, then its result or
// its failure. A future that has already finished (nothing to read, a cached
// answer) gives its result at once: its continuation would run while the
// value is still being made, and the pending state returned after it would
// then stay for ever.
template <class T>
AsyncValue<T> deferredValue(ValueRef& ref, QFuture<T> future)
{
    if (future.isFinished()) {
        if (future.resultCount() > 0)
            return AsyncValue<T>::data(future.result());
        try {
            future.waitForFinished(); // rethrows the failure it finished with
        } catch (...) {
            return AsyncValue<T>::failure(errorTextOf(std::current_exception()));
        }
    }
    auto set = ref.setter<AsyncValue<T>>();
    // Not the value's own context: a continuation must not outlive its
    // context object; the setter ignores results of an older making.
    future.then(QCoreApplication::instance(), [set](QFuture<T> done) {
        try {
            set(AsyncValue<T>::data(done.result()));
        } catch (...) {
            set(AsyncValue<T>::failure(errorTextOf(std::current_exception())));
        }
    });
    return AsyncValue<T>::pending();
}

} // namespace varnoq
