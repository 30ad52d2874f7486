#include "data/backup/PreviousStoreFile.h"

#include "data/db/FileOperations.h"
#include "data/db/StoreFiles.h"

namespace varnoq {

PreviousStoreFile::PreviousStoreFile(QString storeFile, QString keptFile, QStringList moved)
    : _storeFile(std::move(storeFile)), _keptFile(std::move(keptFile)), _moved(std::move(moved))
{
}

void PreviousStoreFile::revert() const
{
    if (_storeFile.isEmpty())
        return;
    // The restored file and whatever SQLite made beside it go first, so
    // that none of it is played into the previous file.
    FileOperations::removeIfExists(_storeFile);
    for (const QString& suffix : StoreFiles::companionSuffixes())
        FileOperations::removeIfExists(_storeFile + suffix);
    StoreFiles::removeIndexOf(_storeFile);
    FileOperations::removeIfExists(_storeFile + QStringLiteral(".restore"));
    for (const QString& suffix : _moved)
        FileOperations::renameKeeping(_keptFile + suffix, _storeFile + suffix);
}

} // namespace varnoq
