/*
 * Runs restores on a real device fixture and compares store files and registry rows before and
 * after. One test covers success, where the old file must survive under a new name. The others
 * tamper with a valid package so that the restore fails for a different reason each time, and hand
 * it to expectRefusedAndUnchanged, which demands that nothing of the attempt remains. Sessions are
 * closed before their files are read, and a reopened session is given to the restore.
 */
#include "DeviceFixture.h"

#include "data/backup/BackupFormatException.h"
#include "data/backup/BackupVersionException.h"
#include "data/backup/LocalBackup.h"
#include "data/db/CartLine.h"
#include "data/db/FileOperationException.h"
#include "data/store/RestoreBackup.h"

#include <QFile>

using namespace varnoq;
using namespace varnoq::storetest;

namespace {

class RestoreBackupTest : public DeviceFixture
{
protected:
    // The folders are passed as functions of this fixture, so they are looked up when called.
    RestoreBackupTest()
        : backup([this] { return supportDir(); }, [this] { return tempDir(); })
    {
    }

    BackupManifest manifest(const QString& name, std::optional<QString> storeId = std::nullopt)
    {
        BackupManifest m;
        m.createdAt = clock->now();
        m.storeName = name;
        m.businessMode = QStringLiteral("fnb");
        m.currency = QStringLiteral("IDR");
        m.storeId = std::move(storeId);
        return m;
    }

    // A backup of the current store, decoded as the restore receives it.
    BackupPackage backupOf(const StoreSession& session, const QString& name, std::optional<QString> storeId = {})
    {
        return BackupPackage::decode(await(backup.create(session.database(), manifest(name, std::move(storeId)))));
    }

    // Adds count cash sales of one item at 5000 each, with item ids custom:x0, custom:x1 and so
    // on. Used after a backup was made, it makes the live store differ from the package.
    void sell(const StoreSession& session, int count)
    {
        const PosDao dao(session.database(), clock, session.tillRef());
        for (int i = 0; i < count; ++i)
            await(dao.checkout(0, {CartLine(QStringLiteral("custom:x%1").arg(i), QStringLiteral("Es teh"), 5000, 1)},
                               QStringLiteral("cash"), 5000, std::nullopt, QStringLiteral("Pemilik")));
    }

    // Runs the restore road and expects it to fail: the previous store must
    // come back unchanged, its file, rows and registry row alike.
    template <class E>
    void expectRefusedAndUnchanged(const StoreSession& current, const BackupPackage& package)
    {
        // Taken before the restore, because the restore may overwrite the row and must then put it
        // back.
        const auto rowBefore = await(system.storeById(current.id()));
        close(current);
        // The baseline is read from the closed file, and the store is then reopened because the
        // restore expects a live session. The later comparison thus also requires that these
        // reopenings change no row.
        const QStringList rows = storeRows(storeFile(current.id()));
        const StoreSession reopened = await(manager.open(current.id()));

        const RestoreOutcome outcome = await(restoreBackup(manager, backup, reopened, package));
        ASSERT_FALSE(outcome.restored());
        // Rethrowing the stored failure lets the test check its type, so a refusal for the wrong
        // reason does not pass.
        EXPECT_THROW(std::rethrow_exception(outcome.failure), E);
        EXPECT_EQ(outcome.session.id(), current.id());
        close(outcome.session);
        EXPECT_EQ(storeRows(storeFile(current.id())), rows);
        const auto rowAfter = await(system.storeById(current.id()));
        // Both optionals are dereferenced below, so the check has to stop the helper here if one
        // is empty.
        ASSERT_TRUE(rowAfter && rowBefore);
        EXPECT_EQ(rowAfter->name, rowBefore->name);
        EXPECT_EQ(rowAfter->serverId, rowBefore->serverId);
        EXPECT_EQ(rowAfter->businessMode, rowBefore->businessMode);
        // After the rollback the previous store must be back under its own name, with no renamed
        // copy left. The second filter is needed as well, since ".before-restore-" does not
        // contain ".restore".
        EXPECT_EQ(fileNames(supportDir()).filter(QStringLiteral(".before-restore-")), QStringList());
        EXPECT_EQ(fileNames(supportDir()).filter(QStringLiteral(".restore")), QStringList());
    }

    LocalBackup backup;
};

} // namespace

TEST_F(RestoreBackupTest, RestoreReplacesTheStoreAndKeepsThePreviousFile)
{
    const StoreSession session = openSeededStore();
    // The backup is taken before the sales, so the package holds the state that the restore must
    // return to.
    const BackupPackage package = backupOf(session, QStringLiteral("Warung Bu Sri"), QStringLiteral("cloud-7"));
    sell(session, 3); // sales the backup lacks
    close(session);
    const QStringList current = storeRows(storeFile(session.id()));
    const qint64 salesNow = rowCount(storeFile(session.id()), QStringLiteral("sales"));
    const StoreSession reopened = await(manager.open(session.id()));

    const RestoreOutcome outcome = await(restoreBackup(manager, backup, reopened, package));
    ASSERT_TRUE(outcome.restored());
    EXPECT_EQ(outcome.session.id(), session.id());
    // Reading the profile shows that the returned session has a working connection, not just the
    // right id.
    EXPECT_EQ(await(PosDao(outcome.session.database(), clock).profileOnce()).has_value(), true);
    close(outcome.session);

    // The backup lacks exactly the three sales made after it. If the seeded shop had 10 sales,
    // salesNow would be 13 and the restored file must hold 10.
    EXPECT_EQ(rowCount(storeFile(session.id()), QStringLiteral("sales")), salesNow - 3);
    const QStringList kept = fileNames(supportDir()).filter(QStringLiteral(".before-restore-"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].startsWith(StoreFiles::nameOf(session.id()) + QStringLiteral(".before-restore-")));
    // The kept file must equal the store just before the restore, the three later sales included,
    // so nothing sold since the backup is lost.
    EXPECT_EQ(storeRows(QDir(supportDir()).filePath(kept[0])), current);
    const auto row = await(system.storeById(session.id()));
    EXPECT_EQ(row->name, QStringLiteral("Warung Bu Sri"));
    EXPECT_EQ(row->businessMode, QStringLiteral("fnb"));
    EXPECT_EQ(row->serverId, QStringLiteral("cloud-7"));
}

TEST_F(RestoreBackupTest, RefusedPackageLeavesThePreviousStore)
{
    const StoreSession session = openSeededStore();
    BackupPackage package = backupOf(session, QStringLiteral("Lama"));
    package.manifest.schemaVersion = 25;
    // These sales are missing from the package, so an installed file that was not rolled back
    // would show in the row comparison.
    sell(session, 2);
    expectRefusedAndUnchanged<BackupVersionException>(session, package);
}

TEST_F(RestoreBackupTest, CorruptDatabaseThatClaimsTheVersionIsRefused)
{
    const StoreSession session = openSeededStore();
    BackupPackage package = backupOf(session, QStringLiteral("Rusak"));
    // Damage a page in the middle: the header still says version 26.
    ASSERT_GT(package.database.size(), 8 * 4096);
    // Overwrites bytes 16384 to 24575 and leaves the start of the file, where SQLite keeps its
    // header, intact. The size check above guarantees more than 32768 bytes, so the loop stays
    // inside the data.
    for (int i = 4 * 4096; i < 6 * 4096; ++i)
        package.database[i] = char(0x5a);
    expectRefusedAndUnchanged<BackupFormatException>(session, package);
}

TEST_F(RestoreBackupTest, ForeignDatabaseAtVersion26IsRefused)
{
    const StoreSession session = openSeededStore();
    BackupPackage package = backupOf(session, QStringLiteral("Asing"));
    const QString foreign = QDir(tempDir()).filePath(QStringLiteral("foreign.db"));
    // This is a sound SQLite file with the expected version number but only an unrelated table, so
    // neither an integrity check nor the version alone would be enough to refuse it.
    execOn(foreign, QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); PRAGMA user_version = 26;"));
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    package.database = file.readAll();
    expectRefusedAndUnchanged<BackupFormatException>(session, package);
}

TEST_F(RestoreBackupTest, FailingPhotoWriteLeavesThePreviousStore)
{
    const StoreSession session = openSeededStore();
    // The database in this package is left as created, so the failure can be traced to the photo,
    // and the expected type is the file error rather than a format error.
    BackupPackage package = backupOf(session, QStringLiteral("Foto"));
    package.images.insert(QStringLiteral("a.jpg"), QByteArray("\xff\xd8\xff photo", 10));
    // A folder where the photo should go makes its write fail.
    ASSERT_TRUE(QDir().mkpath(QDir(supportDir()).filePath(QStringLiteral("product_images/a.jpg"))));
    expectRefusedAndUnchanged<FileOperationException>(session, package);
}

// Here the failure comes from manager.open, after the file was installed and the registry row
// updated. Both must be undone, so the name "Jebakan" and the cloud id "cloud-trap" have to
// disappear from the row again.
TEST_F(RestoreBackupTest, RestoredFileThatWillNotOpenIsRolledBack)
{
    const StoreSession session = openSeededStore();
    BackupPackage package = backupOf(session, QStringLiteral("Jebakan"), QStringLiteral("cloud-trap"));
    // A store that passes every check but refuses the identity the opening
    // writes into it.
    const QString trap = QDir(tempDir()).filePath(QStringLiteral("trap.db"));
    QFile out(trap);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(package.database);
    // Closing flushes the bytes to disk before SQLite opens the same path.
    out.close();
    // Without its tillRef entry the store needs a new one when opened, and the trigger aborts the
    // insert. The entry is deleted first and the trigger created after it, so the preparation
    // itself is not refused.
    execOn(trap, QStringLiteral("DELETE FROM meta_entries WHERE key = 'tillRef';"
                                "CREATE TRIGGER refuse BEFORE INSERT ON meta_entries "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    QFile in(trap);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    package.database = in.readAll();

    // The refusal arises in the database while opening, not in a backup check, so the test asks
    // for no narrower type.
    expectRefusedAndUnchanged<std::exception>(session, package);
}
