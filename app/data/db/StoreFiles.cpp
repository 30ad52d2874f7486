#include "data/db/StoreFiles.h"

#include "data/db/FileOperationException.h"
#include "data/db/FileOperations.h"
#include "data/db/schema/SaleSearchIndex.h"
#include "data/db/schema/SystemDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace varnoq {

namespace {

const QString kRestoreSuffix = QStringLiteral(".restore");
const QString kSwapMarkSuffix = QStringLiteral(".restoring");
const QString kKeptInfix = QStringLiteral(".before-restore-");

bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The kept file a swap mark names, beside the store file; empty when the
// mark names anything else.
QString keptFileOf(const QString& storeFile, const QByteArray& mark)
{
    const QFileInfo store(storeFile);
    const QString name = QString::fromUtf8(mark).trimmed();
    if (!name.startsWith(store.fileName() + kKeptInfix) || name.contains(u'/') || name.contains(u'\\') ||
        name.contains(QChar(u'\0')))
        return {};
    return store.dir().filePath(name);
}

// Ids are generated ("local-" + UUID), but they also travel through the
// registry and restored backups: never let one name a file elsewhere. A NUL
// would end the name early where it reaches the file system ("1.db\0" would
// name store-1.db).
void checkId(const QString& id)
{
    if (id.contains(u'/') || id.contains(u'\\') || id.contains(QStringLiteral("..")) || id.contains(QChar(u'\0')))
        throw FileOperationException(
            QStringLiteral("Refused store id %1: it would name a file outside the folder or cut its name short").arg(id));
}

// A stray file such as "store-a..b.db" is not a store of this device: its
// id could be neither opened nor removed.
bool isAcceptedId(const QString& id)
{
    try {
        checkId(id);
        return true;
    } catch (const FileOperationException&) {
        return false;
    }
}

// A store file that is there but empty, with no log or journal that
// could fill it, lost its data to something outside the application:
// SQLite would take it for a new database and the till would start over as
// a new one. It is refused like a damaged file and stays as it is. (A store
// never opened has no file, and its first open writes its tables at once.)
void refuseEmptiedFile(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists() || info.size() > 0)
        return;
    for (const QString& suffix : StoreFiles::companionSuffixes()) {
        if (QFileInfo(file + suffix).size() > 0)
            return;
    }
    throw FileOperationException(
        QStringLiteral("The store file %1 is empty: its data is gone, and it is kept as it is").arg(file));
}

} // namespace

StoreFiles::StoreFiles(std::function<QString()> supportDirectory) : _supportDirectory(std::move(supportDirectory)) {}

StoreFiles StoreFiles::inApplicationSupport()
{
    return StoreFiles([] { return SystemDatabase::applicationSupportFolder(); });
}

const QStringList& StoreFiles::companionSuffixes()
{
    static const QStringList suffixes{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    return suffixes;
}

const QStringList& StoreFiles::indexSuffixes()
{
    static const QStringList suffixes = [] {
        QStringList out{SaleSearchIndex::fileSuffix()};
        for (const QString& suffix : companionSuffixes())
            out << SaleSearchIndex::fileSuffix() + suffix;
        return out;
    }();
    return suffixes;
}

void StoreFiles::removeIndexOf(const QString& storeFile)
{
    for (const QString& suffix : indexSuffixes())
        FileOperations::removeIfExists(storeFile + suffix);
}

QString StoreFiles::nameOf(const QString& id)
{
    checkId(id);
    return QStringLiteral("store-") + id + QStringLiteral(".db");
}

QString StoreFiles::fileOf(const QString& id) const
{
    return QDir(_supportDirectory()).filePath(nameOf(id));
}

PosDatabase StoreFiles::open(const QString& id) const
{
    const QString name = nameOf(id);
    return PosDatabase(Database::openLazily([supportDirectory = _supportDirectory, name] {
        const QString folder = supportDirectory();
        if (folder.isEmpty() || !QDir().mkpath(folder))
            throw FileOperationException(QStringLiteral("Cannot create the folder %1").arg(folder));
        const QString file = QDir(folder).filePath(name);
        // Before SQLite would create an empty file in place of a store
        // that a killed restore left aside.
        recoverInterruptedRestore(file);
        refuseEmptiedFile(file);
        return file;
    }));
}

QStringList StoreFiles::ids() const
{
    const QString folder = _supportDirectory();
    const QFileInfo folderInfo(folder);
    if (folder.isEmpty() || !folderInfo.isDir())
        return {};
    if (!folderInfo.isReadable())
        throw FileOperationException(QStringLiteral("Cannot list %1: not readable").arg(folder));

    static const QRegularExpression storeName(QStringLiteral("^store-(.+)\\.db$"));
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const auto match = storeName.match(entry.fileName());
        if (match.hasMatch() && isAcceptedId(match.captured(1)))
            out << match.captured(1);
    }
    return out;
}

void StoreFiles::remove(const QString& id) const
{
    const QString file = fileOf(id);
    FileOperations::removeIfExists(file);
    for (const QString& suffix : companionSuffixes())
        FileOperations::removeIfExists(file + suffix);
    removeIndexOf(file);
    FileOperations::removeIfExists(file + kRestoreSuffix);
    FileOperations::removeIfExists(file + kSwapMarkSuffix);
}

void StoreFiles::replace(const QString& id, const QByteArray& bytes) const
{
    const QString file = fileOf(id);
    const QString restoreCopy = file + kRestoreSuffix;
    FileOperations::writeDurably(restoreCopy, bytes);
    // The old companions belong to the file being replaced: left beside the
    // new one, SQLite would play them into it.
    for (const QString& suffix : companionSuffixes())
        FileOperations::removeIfExists(file + suffix);
    // The old search index too: the new file gets its own at open.
    removeIndexOf(file);
    FileOperations::renameReplacing(restoreCopy, file);
}

void StoreFiles::beginRestoreSwap(const QString& storeFile, const QString& keptFile)
{
    FileOperations::writeDurably(storeFile + kSwapMarkSuffix, QFileInfo(keptFile).fileName().toUtf8());
}

void StoreFiles::endRestoreSwap(const QString& storeFile)
{
    FileOperations::removeIfExists(storeFile + kSwapMarkSuffix);
}

void StoreFiles::recoverInterruptedRestore(const QString& storeFile)
{
    const QString markFile = storeFile + kSwapMarkSuffix;
    if (!present(markFile))
        return;
    QFile mark(markFile);
    if (!mark.open(QIODevice::ReadOnly))
        throw FileOperationException(QStringLiteral("Cannot read %1: %2").arg(markFile, mark.errorString()));
    const QString kept = keptFileOf(storeFile, mark.read(4096));
    mark.close();
    if (!present(storeFile) && !kept.isEmpty()) {
        // The store file steps aside first and comes back last, its
        // companions in between: with no store file in place, a companion
        // under the kept name is the kept file's own.
        removeIndexOf(storeFile);
        for (const QString& suffix : companionSuffixes()) {
            if (present(kept + suffix))
                FileOperations::renameReplacing(kept + suffix, storeFile + suffix);
        }
        if (present(kept))
            FileOperations::renameKeeping(kept, storeFile);
    }
    FileOperations::removeIfExists(storeFile + kRestoreSuffix);
    FileOperations::removeIfExists(markFile);
}

} // namespace varnoq
