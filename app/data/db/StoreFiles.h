#pragma once

#include "data/db/schema/PosDatabase.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace varnoq {

// The store database files of this device: one "store-" + id + ".db" per
// store directly in the application-support folder, next to "system.db",
// each with SQLite's companions (path + "-wal", "-shm", "-journal") and
// the files of its sales search index (path + ".search", with its own
// "-wal", "-shm", "-journal"; see SaleSearchIndex). The index is only ever
// deleted with its store file, never kept: it is built again at open.
//
// The folder is looked up again by every operation. File operations run on
// the calling thread and are short; their failures propagate as
// FileOperationException. An id that would lead the file name out of the folder
// or cut it short (a path separator, "..", a NUL character) is refused with
// FileOperationException before anything is touched.
class StoreFiles
{
public:
    // supportDirectory yields the application-support folder (a test
    // passes a temporary one).
    explicit StoreFiles(std::function<QString()> supportDirectory);
    // Over the per-user application-support folder.
    static StoreFiles inApplicationSupport();

    // The suffixes of the files that SQLite keeps beside a database file,
    // each possibly holding committed data of it.
    static const QStringList& companionSuffixes();
    // The suffixes of the search index's files beside a store file.
    static const QStringList& indexSuffixes();
    // Deletes the search index's files beside the store file where they exist.
    static void removeIndexOf(const QString& storeFile);

    // "store-" + id + ".db".
    static QString nameOf(const QString& id);
    // The store file's full path (the folder is not created here).
    QString fileOf(const QString& id) const;
    QString supportDirectory() const { return _supportDirectory(); }

    // The store database on a new worker of its own; returns at once. The
    // file is opened (created when missing, the folder too) and migrated to
    // the current schema by the first statement.
    PosDatabase open(const QString& id) const;
    // The ids of the store files in the folder, in listing order; empty
    // when there is no folder. Companions, restore copies, moved-aside
    // files and folders are not store files.
    QStringList ids() const;
    // Deletes the store file, its companions and its search index where
    // they exist. The caller has closed the store's database.
    void remove(const QString& id) const;
    // Replaces the store file with the bytes of another store database
    // (a restored backup): written to path + ".restore" and flushed, the old
    // companions and search index deleted, then renamed over the store file.
    // The caller has closed the store's database.
    void replace(const QString& id, const QByteArray& bytes) const;

    // A restore swaps files in several steps (the store file and its
    // companions step aside under keptFile, then the restored file takes
    // the name; a failed restore puts them back). beginRestoreSwap writes
    // the mark path + ".restoring", naming keptFile, before the first step;
    // endRestoreSwap deletes it after the last. A process that dies in
    // between leaves the mark, and the next open of the store finishes the
    // swap the safe way (recoverInterruptedRestore).
    static void beginRestoreSwap(const QString& storeFile, const QString& keptFile);
    static void endRestoreSwap(const QString& storeFile);
    // Where a mark is left and no store file is in place, the kept file and
    // its companions are put back under the store file's name (the restored
    // copy and the search index are deleted); where the store file is in
    // place, it is whole (only a rename ever puts one there) and stays.
    // Then the mark goes. Runs at every open, before SQLite sees the file.
    static void recoverInterruptedRestore(const QString& storeFile);

private:
    std::function<QString()> _supportDirectory;
};

} // namespace varnoq
