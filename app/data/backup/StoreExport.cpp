/*
 * Builds the package bytes for one store on a background thread. create() settles the paths on the
 * caller's thread and hands copies of them to exportFile(), which lets SQLite write a fresh copy
 * into a scratch folder and falls back to the raw file when that fails. Both routes end in byte
 * arrays in memory, so the scratch folder can go before the package is delivered.
 */
#include "data/backup/StoreExport.h"

#include "data/backup/PrivateFolder.h"
#include "data/backup/RawSqlite.h"
#include "data/backup/ZipArchive.h"
#include "data/db/FileOperationException.h"
#include "data/images/BackgroundJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace varnoq {

namespace {

QByteArray readExportFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileOperationException(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll() returns what it got before an error, so only error() tells a cut-off read from a
    // full one.
    if (file.error() != QFileDevice::NoError)
        throw FileOperationException(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return bytes;
}

QByteArray exportFile(const QString& storeFile, const BackupManifest& manifest, const QString& tempDirectory)
{
    QTemporaryDir scratch(QDir(tempDirectory).filePath(QStringLiteral("varnoq-export-XXXXXX")));
    if (!scratch.isValid())
        throw FileOperationException(
            QStringLiteral("Cannot create a temporary folder in %1: %2").arg(tempDirectory, scratch.errorString()));
    const QString copy = scratch.filePath(QStringLiteral("store.db"));

    QByteArray database;
    QByteArray log;
    bool copied = false;
    try {
        const RawSqlite db(storeFile);
        // The copy takes in changes still in the write-ahead log, so it needs no "-wal" entry
        // beside it. SQLite refuses a target that already has content, hence the new folder. The
        // handle closes with this block, before the raw file is read below.
        db.column("VACUUM INTO ?", {copy});
        copied = true;
    } catch (const std::exception&) {
        // A damaged file stops the copy at its first bad page: the
        // package then carries the file as it is, with its write-ahead log.
    }
    if (copied) {
        database = readExportFile(copy);
    } else {
        database = readExportFile(storeFile);
        if (QFileInfo::exists(storeFile + QStringLiteral("-wal")))
            log = readExportFile(storeFile + QStringLiteral("-wal"));
    }

    // Entries only point at their bytes, so the JSON needs a named local that outlives write().
    const QByteArray manifestBytes = manifest.toJsonBytes();
    std::vector<ZipArchive::Entry> entries{
        {QStringLiteral("varnoq-backup.json"), &manifestBytes, ZipArchive::Method::Deflate, 0644},
        {QStringLiteral("store.db"), &database, ZipArchive::Method::Deflate, 0644},
    };
    if (!log.isEmpty())
        entries.push_back({QStringLiteral("store.db-wal"), &log, ZipArchive::Method::Deflate, 0644});
    return ZipArchive::write(entries);
}

} // namespace

StoreExport::StoreExport(StoreFiles files, std::function<QString()> tempDirectory)
    : _files(std::move(files)), _tempDirectory(std::move(tempDirectory))
{
}

QFuture<QByteArray> StoreExport::create(const QString& storeId, const BackupManifest& manifest) const
{
    QString storeFile;
    try {
        storeFile = _files.fileOf(storeId);
    } catch (...) {
        // A store id that cannot be resolved reaches the caller through the future, like a failure
        // of the export itself.
        return QtFuture::makeExceptionalFuture<QByteArray>(std::current_exception());
    }
    QString tempDirectory = _tempDirectory ? _tempDirectory() : QString();
    if (tempDirectory.isEmpty())
        tempDirectory = QDir::tempPath();
    // Captured by value: the job may still run after this StoreExport is gone.
    return BackgroundJob::run([storeFile, manifest, tempDirectory] { return exportFile(storeFile, manifest, tempDirectory); });
}

} // namespace varnoq
