/*
 * Makes one change-watch call and turns whatever happens into an outcome. It first reads the
 * store's identity, token, cursor and epoch from local storage, then asks the gateway, then
 * compares the answer with the local position. Errors are caught at both stages, so the future
 * carries an outcome and no exception.
 */
#include "data/sync/SyncWatcher.h"

#include "core/SyncException.h"
#include "data/sync/FutureCoroutine.h"

namespace varnoq {

namespace {

// Works on copies, so that the watcher may be dropped while a call waits.
QFuture<WatchOutcome> watchOnce(PosDao dao, std::shared_ptr<SyncGateway> gateway, std::shared_ptr<TokenStore> tokens)
{
    std::optional<QString> token;
    std::optional<QString> epoch;
    qint64 cursor = 0;
    bool readable = true;
    try {
        const auto demo = co_await dao.readMeta(QStringLiteral("demo"));
        if (demo == QStringLiteral("1"))
            co_return WatchOutcome::unsupported;
        const auto storeId = co_await dao.readMeta(QStringLiteral("storeId"));
        if (!storeId)
            co_return WatchOutcome::unsupported;
        token = co_await tokens->readStoreToken(*storeId);
        if (!token)
            co_return WatchOutcome::unsupported;
        bool ok = false;
        const auto note = co_await dao.readLocal(QStringLiteral("cursor"));
        // A missing note leaves ok false, and so does text that is no number, such as "12x"; both
        // watch from 0.
        cursor = note ? note->toLongLong(&ok) : 0;
        if (!ok)
            cursor = 0;
        epoch = co_await dao.readMeta(QStringLiteral("epoch"));
    } catch (...) {
        readable = false;
    }
    if (!readable)
        co_return WatchOutcome::failed;

    WatchStatus status;
    std::optional<WatchOutcome> failure;
    try {
        status = co_await gateway->watch(cursor, epoch, *token);
    } catch (const SyncException& error) {
        failure = error.status() == 404 ? WatchOutcome::unsupported : WatchOutcome::failed;
    } catch (...) {
        failure = WatchOutcome::failed;
    }
    if (failure)
        co_return *failure;
    // The epoch is compared before the cursor because sequence numbers of two epochs do not
    // compare: with a cursor of 90 and a new epoch at 3, the test below would say quiet.
    if (epoch && status.epoch != *epoch)
        co_return WatchOutcome::changed;
    // A cursor of 40 against a server maximum of 42 gives changed; 42 against 42 gives quiet.
    co_return cursor < status.serverMaxSeq ? WatchOutcome::changed : WatchOutcome::quiet;
}

} // namespace

SyncWatcher::SyncWatcher(PosDao dao, std::shared_ptr<SyncGateway> gateway, std::shared_ptr<TokenStore> tokens)
    : _dao(std::move(dao))
    , _gateway(std::move(gateway))
    , _tokens(std::move(tokens))
{
}

QFuture<WatchOutcome> SyncWatcher::waitOnce() const
{
    return watchOnce(_dao, _gateway, _tokens);
}

} // namespace varnoq
