#pragma once

#include "data/db/PosDao.h"
#include "data/session/TokenStore.h"
#include "data/sync/SyncGateway.h"
#include "data/sync/WatchOutcome.h"

#include <QFuture>
#include <memory>

namespace varnoq {

// One long-poll of the server's change watch for the current store.
//
//   SyncWatcher watcher(dao, gateway, tokens);
//   watcher.waitOnce().then(context, [](WatchOutcome outcome) { ... });
class SyncWatcher {
public:
    SyncWatcher(PosDao dao, std::shared_ptr<SyncGateway> gateway, std::shared_ptr<TokenStore> tokens);

    // Never fails: every failure is an outcome.
    QFuture<WatchOutcome> waitOnce() const;

private:
    PosDao _dao;
    std::shared_ptr<SyncGateway> _gateway;
    std::shared_ptr<TokenStore> _tokens;
};

} // namespace varnoq
