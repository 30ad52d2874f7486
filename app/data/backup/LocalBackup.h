#pragma once

#include "data/backup/BackupFilePicker.h"
#include "data/backup/BackupManifest.h"
#include "data/backup/BackupPackage.h"
#include "data/backup/BackupShareSheet.h"
#include "data/backup/PreviousStoreFile.h"
#include "data/db/StoreFiles.h"
#include "data/db/schema/PosDatabase.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

// Makes backup packages of the open store, shares them, reads a picked
// package and installs one into a store file.
//
//   LocalBackup backup([] { return SystemDatabase::applicationSupportFolder(); },
//                      [] { return QDir::tempPath(); },
//                      std::make_shared<PluginShareSheet>(...), picker);
//   backup.create(session.database(), manifest)
//       .then(ctx, [backup, manifest](const QByteArray& bytes) {
//           return backup.share(bytes, manifest.fileName()); });
//
// Refusals of a package are BackupFormatException (with its code) or
// BackupVersionException; anything else is a failure of the file system,
// SQLite, the dialog or the share sheet.
class LocalBackup
{
public:
    // A picked package file larger than this is refused unread ("too_large").
    static constexpr qint64 maxPackageBytes = qint64(512) << 20;

    // supportDirectory: the application-support folder (photos in
    // "product_images"); tempDirectory: the temporary folder. Without a
    // share sheet, share fails; without a picker, pick fails.
    LocalBackup(std::function<QString()> supportDirectory, std::function<QString()> tempDirectory,
                std::shared_ptr<BackupShareSheet> shareSheet = {}, std::shared_ptr<BackupFilePicker> picker = {});

    // The package of the open store: a consistent copy made with
    // "VACUUM INTO" on the store's worker while the till goes on, plus the
    // product photos. Completes on the UI thread.
    QFuture<QByteArray> create(const PosDatabase& database, const BackupManifest& manifest) const;
    // Writes the package into the private folder "varnoq_backups" of the
    // temporary folder (emptied first; the folder mode 0700, the file 0600)
    // and opens the share sheet on it.
    QFuture<void> share(const QByteArray& bytes, const QString& fileName) const;
    // Opens the file dialog, then readPackage of the chosen file; none when
    // the dialog was cancelled.
    QFuture<std::optional<BackupPackage>> pick() const;
    // Reads and verifies a package file: size limit, decode, schema version,
    // checkSchema. Nothing on disk changes.
    BackupPackage readPackage(const QString& path) const;
    // Installs a package into the store file of storeId; the caller has
    // closed that store's database. Checks version and database again
    // (the database check is skipped for the very bytes readPackage or
    // checkSchema of this backup object just passed),
    // writes the photos, keeps the current store file aside (see
    // PreviousStoreFile) and puts the package's database in its place.
    // A refusal changes nothing on disk; a failure after the checks puts
    // the previous file back before it propagates.
    PreviousStoreFile install(const QString& storeId, const BackupPackage& package, const StoreFiles& files) const;
    // Verifies database bytes in a private temporary copy opened read-only:
    // user_version 26 (else BackupVersionException), exactly the store
    // schema's tables and indexes as it defines them and no other schema
    // object (StoreSchemaCheck), and integrity_check "ok" (else
    // BackupFormatException "invalid_database").
    void checkSchema(const QByteArray& databaseBytes) const;

    const std::function<QString()>& supportDirectory() const { return _supportDirectory; }
    const std::function<QString()>& tempDirectory() const { return _tempDirectory; }

private:
    std::function<QString()> _supportDirectory;
    std::function<QString()> _tempDirectory;
    std::shared_ptr<BackupShareSheet> _shareSheet;
    std::shared_ptr<BackupFilePicker> _picker;
    // The database bytes that passed the last check (the very buffer, which
    // any change would have copied away from), so that installing the
    // package just read does not check it twice.
    std::shared_ptr<QByteArray> _verified = std::make_shared<QByteArray>();
};

} // namespace varnoq
