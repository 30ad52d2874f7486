#pragma once

// Helpers of the backup tests: a small real store database and Python's
// zipfile as an independent reader and writer of packages.

#include "data/backup/BackupPackage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace varnoq::backuptest {

// The bytes of a store database made by our PosDatabase, with a profile,
// demo data and a photo-bearing product.
const QByteArray& storeDatabaseBytes();
// A package of that database with a manifest for the given store name.
BackupPackage samplePackage(const QString& storeName = QStringLiteral("Warung Bu Sri"));
// Runs python3 with the script and arguments; returns its standard output.
// Fails the test (throws) when it exits with an error.
QByteArray runPython(const QString& script, const QStringList& arguments = {});
// Writes bytes to a file; throws on failure.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// The peak resident memory of the process (kB) since resetPeakMemory().
qint64 peakMemoryKb();
void resetPeakMemory();

} // namespace varnoq::backuptest
