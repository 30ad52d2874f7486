/*
 * Runs reads, writes and deletes as asynchronous keychain jobs and reports their outcome through
 * futures. Each operation creates a started promise, hands its job to run with one callback for
 * the end and one for the time limit, and returns the future at once. The callbacks share the
 * promise, which keeps it alive after the operation has returned. The calling thread needs a
 * running event loop, because the timer and the deferred deletion depend on it.
 */
#include "data/session/SecureTokenStore.h"

#include "data/session/TokenStoreException.h"

#include <QPromise>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace varnoq {

namespace {

template <typename T>
std::shared_ptr<QPromise<T>> startedTokenPromise()
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

template <typename T>
void failTokenPromise(QPromise<T>& promise, const QString& detail)
{
    promise.setException(std::make_exception_ptr(TokenStoreException(detail)));
    promise.finish();
}

template <typename T>
std::function<void()> failOnTimeout(const std::shared_ptr<QPromise<T>>& promise)
{
    return [promise] { failTokenPromise(*promise, QStringLiteral("secure storage did not answer in time")); };
}

} // namespace

SecureTokenStore::SecureTokenStore(QString service, std::chrono::milliseconds timeLimit)
    : _service(std::move(service))
    , _timeLimit(timeLimit)
{
}

void SecureTokenStore::run(QKeychain::Job* job, std::function<void(QKeychain::Job&)> finished,
    std::function<void()> timedOut)
{
    // Leaves the deletion to the finished handler below.
    job->setAutoDelete(false);
    // Shared by both handlers: the first to run sets it and the other then does nothing, so the
    // promise is finished only once.
    auto settled = std::make_shared<bool>(false);
    // As a child of the job, the timer is destroyed with it and cannot fire afterwards.
    auto* timer = new QTimer(job);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, job, [settled, timedOut = std::move(timedOut)] {
        if (*settled)
            return;
        *settled = true;
        // The job is not cancelled here, so a write or delete may still take effect after its
        // future has failed.
        timedOut();
    });
    QObject::connect(job, &QKeychain::Job::finished, job, [settled, finished = std::move(finished)](QKeychain::Job* done) {
        // Comes before the settled test so that a job ending after the time limit is deleted too;
        // deletion waits for the event loop, so the job is still valid for the callback below.
        done->deleteLater();
        if (*settled)
            return;
        *settled = true;
        finished(*done);
    });
    timer->start(_timeLimit);
    job->start();
}

QFuture<std::optional<QString>> SecureTokenStore::readEntry(const QString& key)
{
    auto promise = startedTokenPromise<std::optional<QString>>();
    auto* job = new QKeychain::ReadPasswordJob(_service);
    job->setKey(key);
    run(
        job,
        [promise](QKeychain::Job& done) {
            // A missing entry is a normal answer, an empty optional; other errors fail the future.
            if (done.error() == QKeychain::EntryNotFound) {
                promise->addResult(std::optional<QString>());
                promise->finish();
            } else if (done.error() != QKeychain::NoError) {
                failTokenPromise(*promise, done.errorString());
            } else {
                // The cast holds because this callback is only passed along with the read job
                // created above.
                promise->addResult(std::optional<QString>(static_cast<QKeychain::ReadPasswordJob&>(done).textData()));
                promise->finish();
            }
        },
        failOnTimeout(promise));
    return promise->future();
}

QFuture<void> SecureTokenStore::writeEntry(const QString& key, const QString& value)
{
    auto promise = startedTokenPromise<void>();
    auto* job = new QKeychain::WritePasswordJob(_service);
    job->setKey(key);
    job->setTextData(value);
    run(
        job,
        [promise](QKeychain::Job& done) {
            if (done.error() != QKeychain::NoError)
                return failTokenPromise(*promise, done.errorString());
            promise->finish();
        },
        failOnTimeout(promise));
    return promise->future();
}

QFuture<void> SecureTokenStore::deleteEntry(const QString& key)
{
    auto promise = startedTokenPromise<void>();
    auto* job = new QKeychain::DeletePasswordJob(_service);
    job->setKey(key);
    run(
        job,
        [promise](QKeychain::Job& done) {
            // An entry that is already gone counts as deleted, so deleting twice succeeds.
            if (done.error() != QKeychain::NoError && done.error() != QKeychain::EntryNotFound)
                return failTokenPromise(*promise, done.errorString());
            promise->finish();
        },
        failOnTimeout(promise));
    return promise->future();
}

} // namespace varnoq
