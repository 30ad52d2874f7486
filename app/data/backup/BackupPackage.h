#pragma once

#include "data/backup/BackupManifest.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace varnoq {

// A whole store in one zip archive: the manifest, a consistent copy of the
// store database and the product photos. Built and read whole in memory.
//
// Entries, in this order: "varnoq-backup.json" (the manifest, mode 0644),
// "store.db", then "images/" + file name per photo. Readers also take the
// manifest under "noqvar-backup.json" and ignore other entries.
struct BackupPackage
{
    // What decode accepts at most. The declared sizes of the directory are
    // checked first; the bytes really inflated are counted as they come.
    struct Limits
    {
        qint64 maxEntries = 50'000;
        qint64 maxContentBytes = qint64(1) << 30; // 1 GiB over all entries
    };

    BackupManifest manifest;
    QByteArray database;
    // Photo file name -> bytes.
    QMap<QString, QByteArray> images;

    // The package as zip bytes.
    QByteArray encode() const;
    // Reads zip bytes. Every refusal is a BackupFormatException: "too_large"
    // (over a limit, nothing kept), "invalid" (not a zip, a broken entry),
    // "no_manifest", "invalid_manifest", "unsupported_format", "no_database"
    // (missing, or without the SQLite header). Photo entries with a hidden,
    // nested, over-long (over 120 characters) or non-UTF-8 name are skipped.
    static BackupPackage decode(const QByteArray& bytes, const Limits& limits);
    static BackupPackage decode(const QByteArray& bytes) { return decode(bytes, Limits()); }

    // Whether a photo name may be written into the photo folder: 1 to 120
    // characters, not starting with ".", no "/" or "\".
    static bool isPlainPhotoName(const QString& name);
};

} // namespace varnoq
