#include "data/db/StoreFiles.h"

#include "data/db/FileOperationException.h"
#include "data/db/FileOperations.h"
#include "data/db/schema/SaleSearchIndex.h"
#include "data/db/schema/SystemDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace varnoq {

namespace {

const QString kRestoreSuffix = QStringLiteral(".restore");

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
        return QDir(folder).filePath(name);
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

} // namespace varnoq
