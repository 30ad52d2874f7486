/*
 * Answers token store operations from a hash, with futures that are already finished when they are
 * returned. The failing switch is tested before the hash is touched, so a failed write or delete
 * leaves the entries as they were.
 */
#include "data/session/InMemoryTokenStore.h"

#include "data/session/TokenStoreException.h"

#include <QPromise>

namespace varnoq {

namespace {

template <typename T>
QFuture<T> failed()
{
    QPromise<T> promise;
    promise.start();
    // The exception travels inside the future, so the caller meets it there and not as a throw
    // from the call.
    promise.setException(std::make_exception_ptr(TokenStoreException(QStringLiteral("switched to fail"))));
    promise.finish();
    return promise.future();
}

QFuture<void> done()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

} // namespace

QFuture<std::optional<QString>> InMemoryTokenStore::readEntry(const QString& key)
{
    if (_failing)
        return failed<std::optional<QString>>();
    QPromise<std::optional<QString>> promise;
    promise.start();
    const auto it = _entries.constFind(key);
    // An unknown key is a successful read with an empty optional, not a failure.
    promise.addResult(it == _entries.constEnd() ? std::nullopt : std::optional<QString>(*it));
    promise.finish();
    return promise.future();
}

QFuture<void> InMemoryTokenStore::writeEntry(const QString& key, const QString& value)
{
    if (_failing)
        return failed<void>();
    _entries.insert(key, value);
    return done();
}

QFuture<void> InMemoryTokenStore::deleteEntry(const QString& key)
{
    if (_failing)
        return failed<void>();
    // Removing an absent key changes nothing and still succeeds.
    _entries.remove(key);
    return done();
}

} // namespace varnoq
