#pragma once

#include "core/Clock.h"
#include "data/db/StoreFiles.h"
#include "data/db/SystemDao.h"
#include "data/session/TokenStore.h"
#include "data/store/StoreSession.h"

#include <QFuture>
#include <QString>

#include <memory>

namespace varnoq {

// Decides which store database the application works on and opens it as a
// StoreSession: the device's active store at start (a new draft store on a
// device without one), a named store again after a backup went into its
// file, a damaged store started over with an empty file, a wiped device,
// and the binding of the active store to a cloud store.
//
// Keeps no state beyond its three parts and never closes a database: the
// holder of the current session closes its database before asking for a
// replacement. Every operation starts on the UI thread and completes there;
// nothing is caught, so a failure of the system database, the file system,
// the token store or the store database reaches the caller unchanged.
//
//   StoreManager manager(SystemDao(SystemDatabase::open()), tokens,
//                        StoreFiles::inApplicationSupport());
//   manager.openActive().then(context, [](const StoreSession& session) { ... });
class StoreManager
{
public:
    // A null clock means the system clock (given to every PosDao made here).
    StoreManager(SystemDao systemDao, std::shared_ptr<TokenStore> tokens, StoreFiles storeFiles,
                 std::shared_ptr<const Clock> clock = {});

    const SystemDao& systemDao() const { return _systemDao; }
    const std::shared_ptr<TokenStore>& tokens() const { return _tokens; }
    const StoreFiles& storeFiles() const { return _storeFiles; }

    // The active store of the device, or a new draft store made active.
    QFuture<StoreSession> openActive() const;
    // Opens the registry store with that id and makes it active: till
    // reference ensured, file opened (created and migrated on first use),
    // local identity given, a lapsed till session ended. An unreadable file
    // fails here, and nothing is moved aside.
    QFuture<StoreSession> open(const QString& storeId) const;
    // Like open, but the store file (with its companions) is first moved
    // aside under "store-" + id + ".db.unreadable-" + local time, and a fresh
    // empty file takes its place. Registry row, tokens and till identity stay.
    QFuture<StoreSession> resetStore(const QString& storeId) const;
    // Erases every store token, store file and registry row, the till
    // reference, the till name and the owner token; then opens a new draft
    // store under a new till reference. The caller has closed its database.
    QFuture<StoreSession> resetTerminal() const;
    // Records on the active registry row that it is that cloud store, then
    // stores the till token under "till:" + cloud store id. Without an active
    // registry row it fails (StoreBindingException) and stores nothing.
    QFuture<void> bindActiveStore(const QString& businessMode, const QString& currency, const QString& storeName,
                                  const QString& cloudStoreId, const QString& tillToken) const;
    // Writes the system entry "tillName".
    QFuture<void> updateTillName(const QString& name) const;

private:
    SystemDao _systemDao;
    std::shared_ptr<TokenStore> _tokens;
    StoreFiles _storeFiles;
    std::shared_ptr<const Clock> _clock;
};

} // namespace varnoq
