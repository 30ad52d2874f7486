/*
 * Checks the export of a store by its id, working from the closed file and not from an open
 * session. A healthy file must come out as a package with the same rows, a damaged one byte for
 * byte together with its log, and a missing one as an error. Python's zipfile lists the entries,
 * so the archive layout is judged by a second implementation.
 */
#include "BackupTestSupport.h"

#include "data/backup/BackupFormatException.h"
#include "data/backup/StoreExport.h"
#include "data/backup/ZipArchive.h"
#include "data/store/tests/DeviceFixture.h"

#include <QFile>

using namespace varnoq;
using namespace varnoq::storetest;
using namespace varnoq::backuptest;

namespace {

class StoreExportTest : public DeviceFixture
{
protected:
    StoreExportTest() : exporter(files, [this] { return tempDir(); }) {}

    BackupManifest manifest() const
    {
        BackupManifest m;
        m.createdAt = clock->now();
        m.storeName = QStringLiteral("Toko Rusak");
        return m;
    }

    // The names come back in archive order, so the expected lists also fix the order of the
    // entries. Trimming removes the final newline of print, which would otherwise add an empty
    // name.
    QStringList entryNames(const QByteArray& zip)
    {
        const QString path = QDir(tempDir()).filePath(QStringLiteral("export.zip"));
        writeFile(path, zip);
        return QString::fromUtf8(runPython(QStringLiteral("import sys, zipfile\n"
                                                          "print('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))"),
                                           {path}))
            .trimmed()
            .split(u'\n');
    }

    StoreExport exporter;
};

} // namespace

TEST_F(StoreExportTest, HealthyStoreFileExportsAsAPackage)
{
    const StoreSession session = openSeededStore();
    close(session);
    const QByteArray bytes = await(exporter.create(session.id(), manifest()));
    const BackupPackage package = BackupPackage::decode(bytes);
    EXPECT_EQ(package.manifest, manifest());
    EXPECT_TRUE(package.images.isEmpty());
    const QString copy = QDir(tempDir()).filePath(QStringLiteral("copy.db"));
    writeFile(copy, package.database);
    EXPECT_EQ(storeRows(copy), storeRows(storeFile(session.id())));
    EXPECT_EQ(entryNames(bytes), (QStringList{QStringLiteral("varnoq-backup.json"), QStringLiteral("store.db")}));
}

TEST_F(StoreExportTest, StoreFolderWithAQuoteStillCopies)
{
    // The apostrophe is in both the store folder and the working folder, so source and target
    // paths are covered together.
    const QString quoted = QDir(tempDir()).filePath(QStringLiteral("Bu Sri's toko"));
    const StoreFiles quotedFiles([quoted] { return quoted; });
    const PosDatabase database = quotedFiles.open(QStringLiteral("local-q"));
    await(PosDao(database, clock, QStringLiteral("till")).ensureLocalIdentity());
    await(database.close());
    const StoreExport quotedExporter(quotedFiles, [quoted] { return quoted; });
    const BackupPackage package = BackupPackage::decode(await(quotedExporter.create(QStringLiteral("local-q"), manifest())));
    // The 16-byte header of a SQLite file ends in a zero byte, so the 15 readable ones are
    // compared.
    EXPECT_EQ(package.database.left(15), QByteArray("SQLite format 3"));
}

TEST_F(StoreExportTest, DamagedStoreFileIsExportedAsItIsWithItsLog)
{
    const StoreSession session = openSeededStore();
    close(session);
    const QString file = storeFile(session.id());
    QByteArray damaged = readFile(file);
    // The loop fills bytes 8192 to 24575, so the file must be larger than 24576 bytes.
    ASSERT_GT(damaged.size(), 6 * 4096);
    for (int i = 2 * 4096; i < 6 * 4096; ++i)
        damaged[i] = char(0xa5);
    writeFile(file, damaged);
    writeFile(file + QStringLiteral("-wal"), "log bytes");

    const QByteArray bytes = await(exporter.create(session.id(), manifest()));
    EXPECT_EQ(entryNames(bytes),
              (QStringList{QStringLiteral("varnoq-backup.json"), QStringLiteral("store.db"), QStringLiteral("store.db-wal")}));
    const BackupPackage package = BackupPackage::decode(bytes);
    EXPECT_EQ(package.database, damaged);
    // The damaged file is left where it was.
    EXPECT_EQ(readFile(file), damaged);
}

TEST_F(StoreExportTest, MissingStoreFileFails)
{
    EXPECT_ANY_THROW(await(exporter.create(QStringLiteral("local-missing"), manifest())));
    // Opening a missing SQLite file can create an empty one; a failed export must not leave such a
    // store behind.
    EXPECT_FALSE(QFile::exists(storeFile(QStringLiteral("local-missing"))));
}
