#include "data/db/StoreRecovery.h"
#include "core/ClockOrSystem.h"

#include "data/db/FileOperations.h"
#include "data/db/SystemDao.h"

#include <QFileInfo>

namespace varnoq {

namespace {

bool pathPresent(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

StoreRecovery::StoreRecovery(StoreFiles files, std::shared_ptr<const Clock> clock)
    : _files(std::move(files)), _clock(clockOrSystem(std::move(clock)))
{
}

QString StoreRecovery::stampOf(const QDateTime& time)
{
    QString stamp = SystemDao::localTimeText(time);
    stamp.replace(u':', u'-');
    stamp.replace(u'.', u'-');
    return stamp;
}

QString StoreRecovery::movedAsideFileOf(const QString& id, const QDateTime& time) const
{
    return _files.fileOf(id) + QStringLiteral(".unreadable-") + stampOf(time);
}

PosDatabase StoreRecovery::moveAsideAndOpen(const QString& id) const
{
    const QString file = _files.fileOf(id);
    // A store that a killed restore left aside is put back first: it is
    // the one to keep aside, not an absent file.
    StoreFiles::recoverInterruptedRestore(file);
    const QString movedAside = movedAsideFileOf(id, _clock->now());
    if (pathPresent(file))
        FileOperations::renameKeeping(file, movedAside);
    // Companions go with their file, also when the file itself is gone: a
    // leftover journal or log would be played into the fresh database.
    for (const QString& suffix : StoreFiles::companionSuffixes()) {
        if (pathPresent(file + suffix))
            FileOperations::renameKeeping(file + suffix, movedAside + suffix);
    }
    // The search index holds nothing of its own: it goes, and the fresh
    // file gets its own.
    StoreFiles::removeIndexOf(file);
    return _files.open(id);
}

} // namespace varnoq
