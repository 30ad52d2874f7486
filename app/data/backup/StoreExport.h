#pragma once

#include "data/backup/BackupManifest.h"
#include "data/db/StoreFiles.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <functional>

namespace varnoq {

// A backup package of a store file that the application failed to open,
// so its data can be saved elsewhere (the boot-failure screen). The file is
// read with SQLite directly, read-only, never through the query layer. When
// a consistent copy cannot be made (a damaged file), the package carries
// the file's own bytes as "store.db" and its "-wal" companion as
// "store.db-wal". No photos.
class StoreExport
{
public:
    // tempDirectory: the temporary folder (QDir::tempPath() when empty).
    explicit StoreExport(StoreFiles files, std::function<QString()> tempDirectory = {});

    // The package bytes. The work runs on a thread of the global pool;
    // continue with .then(context, ...) to come back to the UI thread.
    QFuture<QByteArray> create(const QString& storeId, const BackupManifest& manifest) const;

private:
    StoreFiles _files;
    std::function<QString()> _tempDirectory;
};

} // namespace varnoq
