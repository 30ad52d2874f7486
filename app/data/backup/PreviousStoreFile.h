#pragma once

#include <QString>
#include <QStringList>

namespace varnoq {

// The store file that a restore replaced, kept with its companions as
// "store-" + id + ".db.before-restore-" + local time until the restored
// file has opened. After a failed restore, revert() puts it back; after a
// successful one it stays on disk (it may hold sales the backup lacks).
class PreviousStoreFile
{
public:
    PreviousStoreFile() = default;
    // storeFile: the store file's path; keptFile: where it was moved;
    // moved: the suffixes ("" for the file itself, "-wal", ...) that were moved.
    PreviousStoreFile(QString storeFile, QString keptFile, QStringList moved);

    const QString& storeFile() const { return _storeFile; }
    const QString& keptFile() const { return _keptFile; }
    // Whether there was a store file at all (a first restore into a store
    // that never had a file keeps nothing).
    bool kept() const { return _moved.contains(QString()); }

    // Deletes the restored file and its companions, then moves the kept
    // file and companions back. Throws FileOperationException.
    void revert() const;

private:
    QString _storeFile;
    QString _keptFile;
    QStringList _moved;
};

} // namespace varnoq
