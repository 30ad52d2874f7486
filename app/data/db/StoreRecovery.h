#pragma once

#include "core/Clock.h"
#include "data/db/StoreFiles.h"

#include <QDateTime>
#include <memory>

namespace varnoq {

// The start-over after a store file failed to open: the unreadable file is
// kept for a later export under "store-" + id + ".db.unreadable-" + stamp,
// and an empty store database takes its place.
class StoreRecovery
{
public:
    // A null clock means the system clock (the stamp is its local time).
    explicit StoreRecovery(StoreFiles files, std::shared_ptr<const Clock> clock = {});

    const StoreFiles& files() const { return _files; }

    // Moves the store file aside together with its companions, each renamed
    // the same way (moved-aside name + "-wal", ...) so that nothing SQLite
    // committed is lost and no old companion stays beside the new file;
    // deletes its search index; then opens a fresh database under the store file's name (created on
    // the first statement). A missing store file is no error. The caller
    // has closed the store's database. A failed rename propagates
    // (FileOperationException); what was moved before stays moved.
    PosDatabase moveAsideAndOpen(const QString& id) const;

    // The moved-aside path of the store file at the given time.
    QString movedAsideFileOf(const QString& id, const QDateTime& time) const;
    // The local time as YYYY-MM-DDTHH-MM-SS-mmm.
    static QString stampOf(const QDateTime& time);

private:
    StoreFiles _files;
    std::shared_ptr<const Clock> _clock;
};

} // namespace varnoq
