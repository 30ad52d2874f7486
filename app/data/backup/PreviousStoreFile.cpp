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
    // Marked first: a process killed on the way is finished at the next
    // open, with the kept file back in place.
    StoreFiles::beginRestoreSwap(_storeFile, _keptFile);
    // The restored file's companions go before the file itself, so that
    // with no store file in place every companion left is the kept one's;
    // nothing of the restored file is played into the previous one.
    for (const QString& suffix : StoreFiles::companionSuffixes())
        FileOperations::removeIfExists(_storeFile + suffix);
    FileOperations::removeIfExists(_storeFile);
    StoreFiles::removeIndexOf(_storeFile);
    FileOperations::removeIfExists(_storeFile + QStringLiteral(".restore"));
    // The companions come back before the file that owns them.
    for (const QString& suffix : _moved) {
        if (!suffix.isEmpty())
            FileOperations::renameKeeping(_keptFile + suffix, _storeFile + suffix);
    }
    if (kept())
        FileOperations::renameKeeping(_keptFile, _storeFile);
    StoreFiles::endRestoreSwap(_storeFile);
}

} // namespace varnoq
