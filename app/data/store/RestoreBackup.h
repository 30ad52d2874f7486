#pragma once

#include "data/backup/BackupPackage.h"
#include "data/backup/LocalBackup.h"
#include "data/store/StoreManager.h"
#include "data/store/StoreSession.h"

#include <QFuture>

#include <exception>
#include <optional>

namespace varnoq {

// What a restore ended with: the session to publish (the restored store, or
// the previous store reopened unchanged after a failure) and the failure to
// show, if any.
struct RestoreOutcome
{
    StoreSession session;
    std::exception_ptr failure; // null when the backup was restored

    bool restored() const { return !failure; }
};

// Restores a picked backup package into the current store: closes the
// current session's database, installs the package into its file
// (LocalBackup::install), gives the registry row the backup's name, business
// mode, currency and cloud store id, and opens the store again
// (StoreManager::open). When any step fails, the previous file and registry
// row are put back and the store opened again; the outcome then carries
// that session and the failure. Only when even that reopening fails does
// the future fail (with the restore's failure). Call on the UI thread.
QFuture<RestoreOutcome> restoreBackup(const StoreManager& manager, const LocalBackup& backup,
                                      const StoreSession& current, const BackupPackage& package);

} // namespace varnoq
