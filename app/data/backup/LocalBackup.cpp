#include "data/backup/LocalBackup.h"

#include "data/backup/BackupFormatException.h"
#include "data/backup/BackupVersionException.h"
#include "data/backup/PrivateFolder.h"
#include "data/backup/RawSqlite.h"
#include "data/backup/StoreSchemaCheck.h"
#include "data/db/FileOperationException.h"
#include "data/db/FileOperations.h"
#include "data/db/StoreRecovery.h"
#include "data/db/engine/Connection.h"
#include "data/store/AsyncTask.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace varnoq {

namespace {

const QString kPhotoFolder = QStringLiteral("product_images");
const QString kShareFolder = QStringLiteral("varnoq_backups");

QString folderOr(const std::function<QString()>& folder)
{
    const QString path = folder ? folder() : QString();
    return path.isEmpty() ? QDir::tempPath() : path;
}

// A fresh private folder (mode 0700) under the temporary folder, removed
// with its contents when the object goes.
std::unique_ptr<QTemporaryDir> scratchFolder(const QString& tempDirectory, const QString& prefix)
{
    auto folder = std::make_unique<QTemporaryDir>(QDir(tempDirectory).filePath(prefix + QStringLiteral("XXXXXX")));
    if (!folder->isValid())
        throw FileOperationException(QStringLiteral("Cannot create a temporary folder in %1: %2")
                                         .arg(tempDirectory, folder->errorString()));
    return folder;
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileOperationException(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileOperationException(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return bytes;
}

// Every regular file directly in the photo folder whose name is not hidden.
QMap<QString, QByteArray> readPhotos(const QString& supportDirectory)
{
    QMap<QString, QByteArray> photos;
    const QString folder = QDir(supportDirectory).filePath(kPhotoFolder);
    if (!QFileInfo(folder).isDir())
        return photos;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        if (entry.fileName().startsWith(u'.') || entry.isSymLink() || !entry.isFile())
            continue;
        photos.insert(entry.fileName(), readWhole(entry.filePath()));
    }
    return photos;
}

void checkDatabaseFile(const QString& path)
{
    std::optional<int> version;
    try {
        const RawSqlite db(path);
        const QStringList versionRows = db.column("PRAGMA user_version");
        version = versionRows.isEmpty() ? 0 : versionRows.first().toInt();
        if (*version == PosDatabase::schemaVersion) {
            // The schema first: a trigger, view, index or table of its own
            // would go live with the store (a trigger that empties the sales
            // at every checkout, say), so nothing but the store's own is let
            // in, and nothing of it is run before that is known.
            if (!StoreSchemaCheck::differences(db).isEmpty())
                throw BackupFormatException(QStringLiteral("invalid_database"));
            const QStringList integrity = db.column("PRAGMA integrity_check");
            if (integrity != QStringList{QStringLiteral("ok")})
                throw BackupFormatException(QStringLiteral("invalid_database"));
        }
    } catch (const BackupFormatException&) {
        throw;
    } catch (const std::exception&) {
        throw BackupFormatException(QStringLiteral("invalid_database"));
    }
    if (*version != PosDatabase::schemaVersion)
        throw BackupVersionException(*version);
}

AsyncTask<QByteArray> createPackage(PosDatabase database, BackupManifest manifest, QString supportDirectory,
                                    QString tempDirectory)
{
    const std::shared_ptr<QTemporaryDir> scratch = scratchFolder(tempDirectory, QStringLiteral("varnoq-backup-"));
    const QString copy = scratch->filePath(QStringLiteral("store.db"));
    // A consistent, compacted copy made by the store's own worker between
    // two of its jobs: the till goes on writing before and after.
    const QFuture<void> copied =
        database.run([copy](Connection& c) { c.execute(QStringLiteral("VACUUM INTO ?"), {copy}); });
    co_await copied;
    BackupPackage package;
    package.manifest = std::move(manifest);
    package.database = readWhole(copy);
    package.images = readPhotos(supportDirectory);
    const QByteArray bytes = package.encode();
    co_return bytes;
}

} // namespace

LocalBackup::LocalBackup(std::function<QString()> supportDirectory, std::function<QString()> tempDirectory,
                         std::shared_ptr<BackupShareSheet> shareSheet, std::shared_ptr<BackupFilePicker> picker)
    : _supportDirectory(std::move(supportDirectory)),
      _tempDirectory(std::move(tempDirectory)),
      _shareSheet(std::move(shareSheet)),
      _picker(std::move(picker))
{
}

QFuture<QByteArray> LocalBackup::create(const PosDatabase& database, const BackupManifest& manifest) const
{
    return createPackage(database, manifest, _supportDirectory(), folderOr(_tempDirectory)).future();
}

QFuture<void> LocalBackup::share(const QByteArray& bytes, const QString& fileName) const
{
    try {
        if (!_shareSheet)
            throw FileOperationException(QStringLiteral("No share sheet on this platform"));
        if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\') || fileName.startsWith(u'.'))
            throw FileOperationException(QStringLiteral("Refused share file name %1").arg(fileName));
        const QString folder = QDir(folderOr(_tempDirectory)).filePath(kShareFolder);
        PrivateFolder::ensure(folder);
        PrivateFolder::clear(folder);
        const QString path = QDir(folder).filePath(fileName);
        PrivateFolder::writeFile(path, bytes);
        return _shareSheet->shareFile(path, QStringLiteral("application/zip"), fileName);
    } catch (...) {
        return QtFuture::makeExceptionalFuture<void>(std::current_exception());
    }
}

QFuture<std::optional<BackupPackage>> LocalBackup::pick() const
{
    if (!_picker)
        return QtFuture::makeExceptionalFuture<std::optional<BackupPackage>>(
            std::make_exception_ptr(FileOperationException(QStringLiteral("No file dialog on this platform"))));
    const LocalBackup self = *this;
    auto picked = [](LocalBackup backup, QFuture<std::optional<QString>> chosen) -> AsyncTask<std::optional<BackupPackage>> {
        const std::optional<QString> path = co_await chosen;
        std::optional<BackupPackage> package;
        if (path)
            package = backup.readPackage(*path);
        co_return package;
    };
    return picked(self, _picker->pickFile(BackupFileType())).future();
}

BackupPackage LocalBackup::readPackage(const QString& path) const
{
    const QFileInfo info(path);
    if (info.exists() && info.size() > maxPackageBytes)
        throw BackupFormatException(QStringLiteral("too_large"));
    const QByteArray bytes = readWhole(path);
    if (bytes.size() > maxPackageBytes) // grew since it was measured
        throw BackupFormatException(QStringLiteral("too_large"));
    BackupPackage package = BackupPackage::decode(bytes);
    if (package.manifest.schemaVersion != BackupManifest::supportedSchemaVersion)
        throw BackupVersionException(package.manifest.schemaVersion);
    checkSchema(package.database);
    return package;
}

void LocalBackup::checkSchema(const QByteArray& databaseBytes) const
{
    const auto scratch = scratchFolder(folderOr(_tempDirectory), QStringLiteral("varnoq-backup-check-"));
    const QString copy = scratch->filePath(QStringLiteral("store.db"));
    {
        // Read back at once and then deleted: no need to wait for the disk.
        const std::unique_ptr<QFile> file = PrivateFolder::createFile(copy);
        if (file->write(databaseBytes) != databaseBytes.size() || !file->flush())
            throw FileOperationException(QStringLiteral("Cannot write %1: %2").arg(copy, file->errorString()));
    }
    checkDatabaseFile(copy);
    *_verified = databaseBytes;
}

PreviousStoreFile LocalBackup::install(const QString& storeId, const BackupPackage& package,
                                       const StoreFiles& files) const
{
    // 1.-2. Refusals come before anything on disk changes.
    if (package.manifest.schemaVersion != BackupManifest::supportedSchemaVersion)
        throw BackupVersionException(package.manifest.schemaVersion);
    const bool alreadyVerified = !package.database.isEmpty() && _verified->constData() == package.database.constData() &&
                                 _verified->size() == package.database.size();
    if (!alreadyVerified)
        checkSchema(package.database);
    _verified->clear();

    // 3. Photos; those not in the package stay.
    if (!package.images.isEmpty()) {
        const QString folder = QDir(_supportDirectory()).filePath(kPhotoFolder);
        if (!QDir().mkpath(folder))
            throw FileOperationException(QStringLiteral("Cannot create the folder %1").arg(folder));
        for (auto it = package.images.cbegin(); it != package.images.cend(); ++it) {
            if (!BackupPackage::isPlainPhotoName(it.key()))
                continue;
            const QString path = QDir(folder).filePath(it.key());
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(it.value()) != it.value().size() ||
                !file.flush())
                throw FileOperationException(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        }
    }

    // 4. The current file (and what SQLite kept beside it) steps aside
    // until the restored store has opened; then the package's database
    // takes its name.
    const QString storeFile = files.fileOf(storeId);
    const QString kept = storeFile + QStringLiteral(".before-restore-") + StoreRecovery::stampOf(QDateTime::currentDateTime());
    QStringList moved;
    const auto present = [](const QString& path) {
        const QFileInfo info(path);
        return info.exists() || info.isSymLink();
    };
    // Until the store file itself has stepped aside, a failure leaves it
    // where it is: nothing to put back, and nothing of it to delete.
    PreviousStoreFile previous = present(storeFile) ? PreviousStoreFile() : PreviousStoreFile(storeFile, kept, {});
    // Marked before the first rename: a process killed between the renames
    // leaves no store file in place, and the next open puts the kept one
    // back instead of creating an empty store.
    StoreFiles::beginRestoreSwap(storeFile, kept);
    try {
        QStringList suffixes{QString()};
        suffixes << StoreFiles::companionSuffixes();
        for (const QString& suffix : suffixes) {
            if (present(storeFile + suffix)) {
                FileOperations::renameKeeping(storeFile + suffix, kept + suffix);
                moved << suffix;
                previous = PreviousStoreFile(storeFile, kept, moved);
            }
        }
        files.replace(storeId, package.database);
    } catch (...) {
        try {
            if (previous.storeFile().isEmpty())
                StoreFiles::endRestoreSwap(storeFile);
            else
                previous.revert();
        } catch (...) {
            // The first failure is the one to report; what could not be
            // moved back stays under the kept name.
        }
        throw;
    }
    StoreFiles::endRestoreSwap(storeFile);
    return previous;
}

} // namespace varnoq
