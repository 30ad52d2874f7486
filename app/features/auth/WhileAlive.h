#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QPointer>

namespace varnoq {

// Runs `fn(done)` on the UI thread once the future has finished (with its
// value or its failure), but only while `owner` still exists: a screen
// closed during a call updates nothing. The continuation is bound to the
// application, so a destroyed owner never leaves a dangling context behind.
template <class T, class F>
void whileAlive(QFuture<T> future, QObject* owner, F fn)
{
    future.then(QCoreApplication::instance(), [guard = QPointer<QObject>(owner), fn = std::move(fn)](QFuture<T> done) mutable {
        if (guard)
            fn(done);
    });
}

} // namespace varnoq
