/*
 * Stands in for the cloud in tests, with replies steered through public fields. A sync takes the
 * next queued failure or builds a reply from epoch, serverMaxSeq and entries. A watch either asks
 * autoWatch or leaves a promise in pendingWatches, which answerWatch and failWatch settle oldest
 * first. The counters and lastWatchCursor let a test see what was called.
 */
#pragma once

#include "core/SyncException.h"
#include "data/sync/SyncGateway.h"

#include <QPromise>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>

namespace varnoq::test {

// A gateway in memory: every exchange succeeds at once (taking the push,
// pulling nothing) unless a failure is queued; watch calls wait until the
// test answers them, or answer at once when an automatic answer is set.
class FakeSyncGateway : public SyncGateway {
public:
    // none holds a place in the queue for an exchange that succeeds: none followed by cloud lets
    // the first sync pass and fails the second.
    enum class Failure { none, cloud, unexpected };

    QFuture<SyncResponse> sync(const SyncRequest& request, const QString&) override
    {
        ++syncCalls;
        if (!failures.empty()) {
            const Failure next = failures.front();
            failures.pop_front();
            if (next == Failure::cloud)
                return failed<SyncResponse>(SyncException("server_error", "Server 500", 500));
            if (next == Failure::unexpected)
                return failed<SyncResponse>(std::runtime_error("something else broke"));
        }
        SyncResponse reply;
        reply.epoch = epoch;
        // The cursor never moves back: a request at 5 with serverMaxSeq 3 is answered with 5.
        reply.cursor = std::max(request.cursor, serverMaxSeq);
        reply.serverMaxSeq = serverMaxSeq;
        reply.entries = entries;
        // Entries are delivered once; a sync that fails returns earlier and leaves them for the
        // next one that succeeds.
        entries.clear();
        reply.usage = WireUsage { 1, 0 };
        reply.serverTime = "2026-03-02T08:00:00.000Z";
        return QtFuture::makeReadyFuture(reply);
    }

    QFuture<WatchStatus> watch(qint64 cursor, const std::optional<QString>&, const QString&) override
    {
        ++watchCalls;
        lastWatchCursor = cursor;
        if (autoWatch)
            return autoWatch();
        // The queue shares ownership of the promise, since a QPromise destroyed before it finishes
        // would cancel the caller's future.
        auto promise = std::make_shared<QPromise<WatchStatus>>();
        promise->start();
        pendingWatches.push_back(promise);
        return promise->future();
    }

    QFuture<void> uploadImage(const QByteArray&, const QString&, const QString&, const QString&) override
    {
        return QtFuture::makeReadyFuture();
    }
    QFuture<std::optional<QByteArray>> downloadImage(const QString&, const QString&) override
    {
        return QtFuture::makeReadyFuture(std::optional<QByteArray>());
    }

    // Answers the oldest waiting watch call.
    void answerWatch(const WatchStatus& status)
    {
        // Needs a waiting watch: front on an empty deque is undefined. The promise leaves the
        // queue before it is finished, so a continuation that calls watch again appends behind the
        // remaining ones.
        auto promise = pendingWatches.front();
        pendingWatches.pop_front();
        promise->addResult(status);
        promise->finish();
    }
    void failWatch(const SyncException& error)
    {
        auto promise = pendingWatches.front();
        pendingWatches.pop_front();
        promise->setException(std::make_exception_ptr(error));
        promise->finish();
    }

    // Returns a future that has already finished with the error, so the caller meets it on waiting
    // or in its continuation, not as a throw from the call.
    template <class T, class E>
    static QFuture<T> failed(const E& error)
    {
        QPromise<T> promise;
        promise.start();
        promise.setException(std::make_exception_ptr(error));
        promise.finish();
        return promise.future();
    }

    QString epoch = "e1";
    qint64 serverMaxSeq = 0;
    std::vector<PushItem> entries;
    std::deque<Failure> failures;
    std::function<QFuture<WatchStatus>()> autoWatch;
    std::deque<std::shared_ptr<QPromise<WatchStatus>>> pendingWatches;
    int syncCalls = 0;
    int watchCalls = 0;
    // Stays -1 until the first watch call.
    qint64 lastWatchCursor = -1;
};

} // namespace varnoq::test
