/*
 * Drives LocalBackup against real store files: packages are created from open stores, read back,
 * picked, shared, installed and restored. The fixture supplies the folders, the clock and the
 * stores, while the share sheet and the file picker are fakes that answer at once. Tests of
 * accepted packages compare the resulting rows or bytes with their source. Tests of refused ones
 * record the error code and then check that the live store still holds what it held before the
 * attempt.
 */
#include "BackupTestSupport.h"

#include "data/backup/BackupFormatException.h"
#include "data/backup/BackupVersionException.h"
#include "data/backup/LocalBackup.h"
#include "data/backup/RawSqlite.h"
#include "data/db/schema/tests/LegacyStore.h"
#include "data/store/RestoreBackup.h"
#include "data/db/CartLine.h"
#include "data/db/FileOperationException.h"
#include "data/store/tests/DeviceFixture.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace varnoq;
using namespace varnoq::storetest;
using namespace varnoq::backuptest;

namespace {

// Keeps each call as one list in the order path, MIME type, name, so a test can compare a whole
// call with a single expectation. The returned future is already finished, so awaiting a share
// never waits for a user.
class FakeShareSheet : public BackupShareSheet
{
public:
    QFuture<void> shareFile(const QString& path, const QString& mimeType, const QString& name) override
    {
        shared.push_back({path, mimeType, name});
        return QtFuture::makeReadyFuture();
    }
    std::vector<QStringList> shared;
};

// Answers with whatever the test put in answer, where nullopt stands for a user who chose nothing.
// The file type of the latest call stays in offered for the test to inspect.
class FakePicker : public BackupFilePicker
{
public:
    QFuture<std::optional<QString>> pickFile(const BackupFileType& type) override
    {
        offered = type;
        return QtFuture::makeReadyFuture(answer);
    }
    std::optional<QString> answer;
    BackupFileType offered;
};

// Uses lstat, so a symbolic link reports its own mode and not that of its target. The mask drops
// the file type bits: a regular file with st_mode 0100600 gives 0600. A path that cannot be
// examined gives -1, which equals no real mode.
int modeOf(const QString& path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

class LocalBackupTest : public DeviceFixture
{
protected:
    LocalBackupTest()
        : shareSheet(std::make_shared<FakeShareSheet>()),
          picker(std::make_shared<FakePicker>()),
          backup([this] { return supportDir(); }, [this] { return tempDir(); }, shareSheet, picker)
    {
    }

    // The name is the same on every call, so a second call overwrites the first package. A test
    // that still needs an earlier one must read it before calling this again.
    QString packageFile(const QByteArray& bytes)
    {
        const QString path = QDir(tempDir()).filePath(QStringLiteral("picked.varnoqbackup"));
        writeFile(path, bytes);
        return path;
    }

    template <class F>
    QString readCode(F read)
    {
        try {
            read();
        } catch (const BackupFormatException& e) {
            return e.code();
        } catch (const BackupVersionException& e) {
            return QStringLiteral("version %1").arg(e.foundVersion());
        }
        return QStringLiteral("<none>");
    }

    BackupManifest manifestNow() const
    {
        BackupManifest manifest;
        manifest.createdAt = clock->now();
        return manifest;
    }

    // The fakes must stay declared before backup: members are initialised in declaration order,
    // and the constructor of backup is handed both pointers.
    std::shared_ptr<FakeShareSheet> shareSheet;
    std::shared_ptr<FakePicker> picker;
    LocalBackup backup;
};

} // namespace

TEST_F(LocalBackupTest, CreateCopiesTheOpenStoreAndItsPhotos)
{
    const StoreSession session = openSeededStore();
    const QString photos = QDir(supportDir()).filePath(QStringLiteral("product_images"));
    QDir().mkpath(photos);
    writeFile(QDir(photos).filePath(QStringLiteral("kopi.jpg")), "\xff\xd8\xff kopi");
    // The hidden file and the folder sit beside the real photo to show that neither ends up among
    // the images of the package.
    writeFile(QDir(photos).filePath(QStringLiteral(".thumbs")), "hidden");
    QDir().mkpath(QDir(photos).filePath(QStringLiteral("folder")));

    BackupManifest manifest;
    manifest.createdAt = clock->now();
    manifest.storeName = QStringLiteral("Demo");
    const BackupPackage package = BackupPackage::decode(await(backup.create(session.database(), manifest)));
    EXPECT_EQ(package.images.keys(), QStringList{QStringLiteral("kopi.jpg")});
    EXPECT_EQ(package.manifest, manifest);
    EXPECT_NO_THROW(backup.checkSchema(package.database));
    close(session);
    const QString copy = QDir(tempDir()).filePath(QStringLiteral("copy.db"));
    writeFile(copy, package.database);
    // Rows are compared, not bytes, because a copy of a database can hold the same content in a
    // different page layout.
    EXPECT_EQ(storeRows(copy), storeRows(storeFile(session.id())));
    // Nothing of the work stays in the temporary folder.
    EXPECT_EQ(QDir(tempDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("copy.db")});
}

TEST_F(LocalBackupTest, CreateWorksInAFolderWhoseNameHasAQuote)
{
    // An apostrophe ends a string literal in SQL, so a path placed unescaped into a statement
    // would break on this folder.
    const QString quoted = QDir(tempDir()).filePath(QStringLiteral("it's here"));
    QDir().mkpath(quoted);
    const LocalBackup quotedBackup([this] { return supportDir(); }, [quoted] { return quoted; });
    const StoreSession session = openSeededStore();
    const BackupPackage package =
        BackupPackage::decode(await(quotedBackup.create(session.database(), manifestNow())));
    EXPECT_NO_THROW(quotedBackup.checkSchema(package.database));
    close(session);
}

TEST_F(LocalBackupTest, BackupTakenMidWritesIsConsistent)
{
    const StoreSession session = openSeededStore();
    const PosDao dao(session.database(), clock, session.tillRef());
    const qint64 salesBefore = rowCount(storeFile(session.id()), QStringLiteral("sales"));
    // The futures are collected without waiting, so that writes are still pending on both sides of
    // the backup request. Awaiting each sale here would leave nothing for the backup to run among.
    std::vector<QFuture<QString>> sales;
    for (int i = 0; i < 40; ++i)
        sales.push_back(dao.checkout(0, {CartLine(QStringLiteral("custom:m%1").arg(i), QStringLiteral("Gorengan"), 2000, 2)},
                                     QStringLiteral("cash"), 4000, std::nullopt, QStringLiteral("Pemilik")));
    // Requested after the first 40 sales and before the second 40, so the copy must hold exactly
    // the first group.
    QFuture<QByteArray> made = backup.create(session.database(), manifestNow());
    for (int i = 0; i < 40; ++i)
        sales.push_back(dao.checkout(0, {CartLine(QStringLiteral("custom:n%1").arg(i), QStringLiteral("Gorengan"), 2000, 1)},
                                     QStringLiteral("cash"), 2000, std::nullopt, QStringLiteral("Pemilik")));
    const BackupPackage package = BackupPackage::decode(await(made));
    for (auto& sale : sales)
        await(sale);
    close(session);

    const QString copy = QDir(tempDir()).filePath(QStringLiteral("mid.db"));
    writeFile(copy, package.database);
    EXPECT_NO_THROW(backup.checkSchema(package.database));
    const qint64 salesInBackup = rowCount(copy, QStringLiteral("sales"));
    // Every sale is whole: its lines are there with it.
    EXPECT_EQ(salesInBackup, salesBefore + 40);
    // Each sale has one line. The live store has taken 80 new sales and the copy 40, so the copy
    // is 40 lines short; any other difference would mean a sale split from its line.
    EXPECT_EQ(rowCount(copy, QStringLiteral("sale_items")) - rowCount(storeFile(session.id()), QStringLiteral("sale_items")),
              -40);
}

TEST_F(LocalBackupTest, ReadPackageRefusesWhatCannotBeRestored)
{
    BackupPackage old = samplePackage();
    // The database inside stays untouched here and in the next package, so the number in the
    // manifest alone must cause the refusal.
    old.manifest.schemaVersion = 25;
    BackupPackage newer = samplePackage();
    newer.manifest.schemaVersion = 27;
    BackupPackage corrupt = samplePackage();
    // Overwrites bytes 12288 to 20479, the fourth and fifth blocks of 4096. The file header in the
    // first block stays intact, so a check of the header alone would not notice the damage. The
    // second bound keeps the loop inside a smaller database.
    for (int i = 3 * 4096; i < 5 * 4096 && i < corrupt.database.size(); ++i)
        corrupt.database[i] = char(i & 0xff);
    BackupPackage versionInside = samplePackage();
    const QString v25 = QDir(tempDir()).filePath(QStringLiteral("v25.db"));
    writeFile(v25, versionInside.database);
    execOn(v25, QStringLiteral("PRAGMA user_version = 25"));
    versionInside.database = readFile(v25);

    // The untouched sample comes first as the control: it shows that the refusals below come from
    // the changes made to each package.
    EXPECT_EQ(readCode([&] { backup.readPackage(packageFile(samplePackage().encode())); }), QStringLiteral("<none>"));
    EXPECT_EQ(readCode([&] { backup.readPackage(packageFile(old.encode())); }), QStringLiteral("version 25"));
    EXPECT_EQ(readCode([&] { backup.readPackage(packageFile(newer.encode())); }), QStringLiteral("version 27"));
    EXPECT_EQ(readCode([&] { backup.readPackage(packageFile(versionInside.encode())); }), QStringLiteral("version 25"));
    EXPECT_EQ(readCode([&] { backup.readPackage(packageFile(corrupt.encode())); }), QStringLiteral("invalid_database"));
    EXPECT_EQ(readCode([&] { backup.readPackage(packageFile("plain text")); }), QStringLiteral("invalid"));
    // Nothing of the checks stays in the temporary folder.
    EXPECT_EQ(QDir(tempDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(LocalBackupTest, OversizedFileIsRefusedUnread)
{
    const QString path = QDir(tempDir()).filePath(QStringLiteral("huge.varnoqbackup"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(qint64(600) << 20)); // sparse: nothing to read
    file.close();
    resetPeakMemory();
    const qint64 before = peakMemoryKb();
    EXPECT_EQ(readCode([&] { backup.readPackage(path); }), QStringLiteral("too_large"));
    // The file claims 600 MiB, while the allowed growth is 32 * 1024 kB, or 32 MiB. Loading the
    // content before checking the size would go far past that limit.
    EXPECT_LT(peakMemoryKb() - before, 32 * 1024);
}

TEST_F(LocalBackupTest, PickReadsTheChosenFileOrNothing)
{
    // No choice is an ordinary result and not an error: it must come back as an empty optional,
    // with nothing read.
    picker->answer = std::nullopt;
    EXPECT_EQ(await(backup.pick()), std::nullopt);
    EXPECT_EQ(picker->offered.extensions,
              (QStringList{QStringLiteral("varnoqbackup"), QStringLiteral("noqvarbackup"), QStringLiteral("zip")}));
    EXPECT_EQ(picker->offered.mimeType, QStringLiteral("application/zip"));

    picker->answer = packageFile(samplePackage().encode());
    const auto picked = await(backup.pick());
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->manifest, samplePackage().manifest);
}

TEST_F(LocalBackupTest, InstallWritesPhotosAndReplacesTheFile)
{
    const StoreSession session = openSeededStore();
    close(session);
    const QString photos = QDir(supportDir()).filePath(QStringLiteral("product_images"));
    QDir().mkpath(photos);
    // One photo is absent from the package and one shares its name with a packaged image. The
    // first must survive the install and the second must take the new bytes, so the folder ends as
    // the union of both sets.
    writeFile(QDir(photos).filePath(QStringLiteral("lama.jpg")), "old photo");
    writeFile(QDir(photos).filePath(QStringLiteral("kopi.jpg")), "replaced");

    const BackupPackage package = samplePackage();
    const PreviousStoreFile previous = backup.install(session.id(), package, files);
    EXPECT_TRUE(previous.kept());
    EXPECT_EQ(readFile(storeFile(session.id())), package.database);
    EXPECT_EQ(fileNames(photos), (QStringList{QStringLiteral("kopi.jpg"), QStringLiteral("lama.jpg"), QStringLiteral("teh.png")}));
    EXPECT_EQ(readFile(QDir(photos).filePath(QStringLiteral("kopi.jpg"))), package.images.value(QStringLiteral("kopi.jpg")));
    EXPECT_TRUE(QFile::exists(previous.keptFile()));

    // Reverting puts the earlier store file back and uses up the kept copy, so keptFile() no
    // longer exists afterwards.
    previous.revert();
    EXPECT_FALSE(QFile::exists(previous.keptFile()));
    EXPECT_NE(readFile(storeFile(session.id())), package.database);
}

TEST_F(LocalBackupTest, ShareWritesAPrivateFileAndOpensTheSheet)
{
    const QString folder = QDir(tempDir()).filePath(QStringLiteral("varnoq_backups"));
    // The folder is prepared badly on purpose, open to everyone and with an older package inside.
    // Sharing must tighten the mode of an existing folder and clear the leftover, not just set up
    // a new folder correctly.
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    writeFile(QDir(folder).filePath(QStringLiteral("older.varnoqbackup")), "older");

    await(backup.share("package bytes", QStringLiteral("varnoq-toko-20260305-0904.varnoqbackup")));
    const QString file = QDir(folder).filePath(QStringLiteral("varnoq-toko-20260305-0904.varnoqbackup"));
    EXPECT_EQ(fileNames(folder), QStringList{QStringLiteral("varnoq-toko-20260305-0904.varnoqbackup")});
    EXPECT_EQ(readFile(file), QByteArray("package bytes"));
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(file), 0600);
    ASSERT_EQ(shareSheet->shared.size(), 1u);
    EXPECT_EQ(shareSheet->shared[0], (QStringList{file, QStringLiteral("application/zip"),
                                                  QStringLiteral("varnoq-toko-20260305-0904.varnoqbackup")}));
}

TEST_F(LocalBackupTest, ShareRefusesAPlantedLink)
{
    const QString elsewhere = QDir(tempDir()).filePath(QStringLiteral("attacker"));
    QDir().mkpath(elsewhere);
    // The name that share uses for its folder is taken by a link to another directory. Following
    // it would write the package there, so the call must throw before writing a file or opening
    // the sheet.
    ASSERT_TRUE(QFile::link(elsewhere, QDir(tempDir()).filePath(QStringLiteral("varnoq_backups"))));
    EXPECT_THROW(await(backup.share("bytes", QStringLiteral("a.varnoqbackup"))), FileOperationException);
    EXPECT_EQ(fileNames(elsewhere), QStringList());
    EXPECT_TRUE(shareSheet->shared.empty());
}

TEST_F(LocalBackupTest, InstallChecksAgainBytesChangedAfterReading)
{
    const StoreSession session = openSeededStore();
    close(session);
    const QStringList before = storeRows(storeFile(session.id()));
    // The package passes the reading checks here and is damaged only afterwards. Install must
    // therefore examine the bytes it is given and cannot rely on an earlier readPackage call.
    BackupPackage package = backup.readPackage(packageFile(samplePackage().encode()));
    for (int i = 3 * 4096; i < 5 * 4096 && i < package.database.size(); ++i)
        package.database[i] = char(0x33);
    EXPECT_THROW(backup.install(session.id(), package, files), BackupFormatException);
    EXPECT_EQ(storeRows(storeFile(session.id())), before);
}

// A package's database may hold nothing but the store's own tables and
// indexes as the store schema defines them: anything else would go live with
// the restored store.
TEST_F(LocalBackupTest, APackageWithSchemaObjectsOfItsOwnIsRefusedAndNothingChanges)
{
    struct Case {
        const char* name;
        const char* sql;
    };
    // Each case is one departure from the expected schema. The redefined index keeps its name, and
    // the table without rowid keeps its name and columns, so comparing names or column lists alone
    // would let them through.
    const std::vector<Case> cases{
        {"trigger that empties the sales",
         "CREATE TRIGGER wipe AFTER INSERT ON sales BEGIN DELETE FROM sale_items; DELETE FROM sales; END"},
        {"trigger that sets every total to 1",
         "CREATE TRIGGER cheap AFTER INSERT ON sales BEGIN UPDATE sales SET total = 1 WHERE rowid = new.rowid; END"},
        {"view", "CREATE VIEW recent AS SELECT * FROM sales"},
        {"extra index", "CREATE INDEX sales_total ON sales (total)"},
        {"index defined otherwise", "DROP INDEX products_synced; CREATE INDEX products_synced ON products (name)"},
        {"missing index", "DROP INDEX sales_synced"},
        {"extra table", "CREATE TABLE extra (x TEXT)"},
        {"missing table", "DROP INDEX price_changes_product_at; DROP TABLE price_changes"},
        {"extra column", "ALTER TABLE sales ADD COLUMN extra TEXT"},
        {"table defined otherwise",
         "DROP TABLE local_notes; CREATE TABLE \"local_notes\" (\"key\" TEXT NOT NULL, "
         "\"value\" TEXT NOT NULL DEFAULT 'x', PRIMARY KEY (\"key\"))"},
        {"table without rowid",
         "DROP TABLE local_notes; CREATE TABLE \"local_notes\" (\"key\" TEXT NOT NULL, "
         "\"value\" TEXT NOT NULL, PRIMARY KEY (\"key\")) WITHOUT ROWID"},
    };
    const StoreSession session = openSeededStore();
    close(session);
    const QStringList before = storeRows(storeFile(session.id()));
    const QByteArray fileBefore = readFile(storeFile(session.id()));
    for (const Case& c : cases) {
        // Every round starts again from the clean database bytes, so the changes never add up and
        // a refusal belongs to the case named in the message.
        const QString path = QDir(tempDir()).filePath(QStringLiteral("hostile.db"));
        writeFile(path, storeDatabaseBytes());
        execOn(path, QString::fromUtf8(c.sql));
        BackupPackage package = samplePackage();
        package.database = readFile(path);
        QFile::remove(path);

        EXPECT_EQ(readCode([&] { backup.readPackage(packageFile(package.encode())); }),
                  QStringLiteral("invalid_database"))
            << c.name;
        // Installing bytes that were never read through readPackage checks them too.
        EXPECT_EQ(readCode([&] { backup.install(session.id(), package, files); }), QStringLiteral("invalid_database"))
            << c.name;
        // Checked in bytes after every case, so a failure points at the package that touched the
        // store.
        EXPECT_EQ(readFile(storeFile(session.id())), fileBefore) << c.name;
    }
    EXPECT_EQ(storeRows(storeFile(session.id())), before);
    // A refused install must also leave no kept copy and no half-written file beside the store.
    EXPECT_EQ(fileNames(supportDir()).filter(QStringLiteral(".before-restore-")), QStringList());
    EXPECT_EQ(fileNames(supportDir()).filter(QStringLiteral(".restore")), QStringList());
}

// The road of the settings panel: pick, then restore. The trigger never
// reaches the live store, and the current store stays as it was.
TEST_F(LocalBackupTest, RestoringAPackageWithATriggerKeepsTheCurrentStore)
{
    const StoreSession session = openSeededStore();
    const PosDao dao(session.database(), clock, session.tillRef());
    // This sale is made only in the live store, so the row comparison below can tell the current
    // store from the packaged one.
    await(dao.checkout(0, {CartLine(QStringLiteral("custom:a"), QStringLiteral("Es teh"), 5000, 1)},
                       QStringLiteral("cash"), 5000, std::nullopt, QStringLiteral("Pemilik")));
    close(session);
    const QStringList before = storeRows(storeFile(session.id()));
    const qint64 salesBefore = rowCount(storeFile(session.id()), QStringLiteral("sales"));

    const QString path = QDir(tempDir()).filePath(QStringLiteral("hostile.db"));
    writeFile(path, storeDatabaseBytes());
    execOn(path, QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON sales BEGIN DELETE FROM sale_items; "
                                "DELETE FROM sales; END"));
    BackupPackage package = samplePackage();
    package.database = readFile(path);

    const StoreSession reopened = await(manager.open(session.id()));
    const RestoreOutcome outcome = await(restoreBackup(manager, backup, reopened, package));
    ASSERT_FALSE(outcome.restored());
    // The failure is carried as an exception pointer, so it is thrown again inside readCode to
    // obtain its code.
    EXPECT_EQ(readCode([&] { std::rethrow_exception(outcome.failure); }), QStringLiteral("invalid_database"));
    // A failed restore still hands back an open session, which has to be closed before the file is
    // examined.
    close(outcome.session);
    EXPECT_EQ(storeRows(storeFile(session.id())), before);

    // The next sale stays.
    const StoreSession current = await(manager.open(session.id()));
    // Had the trigger arrived with the package, this insert would have emptied the sales table. A
    // count of exactly one more than before shows that it did not.
    const PosDao after(current.database(), clock, current.tillRef());
    await(after.checkout(0, {CartLine(QStringLiteral("custom:b"), QStringLiteral("Kopi"), 7000, 1)},
                         QStringLiteral("cash"), 7000, std::nullopt, QStringLiteral("Pemilik")));
    close(current);
    EXPECT_EQ(rowCount(storeFile(session.id()), QStringLiteral("sales")), salesBefore + 1);
    EXPECT_EQ(RawSqlite(storeFile(session.id())).column("SELECT name FROM sqlite_master WHERE type = 'trigger'"),
              QStringList());
}

// A store that came up from an older schema version through the upgrade
// steps (its upgraded tables list the added columns last) is backed up and
// restored like a new one.
TEST_F(LocalBackupTest, ABackupOfAStoreUpgradedFromAnOlderVersionRestores)
{
    for (const int version : {7, 16, 21, 25}) {
        const QString path = QDir(tempDir()).filePath(QStringLiteral("legacy-%1.db").arg(version));
        {
            // The old schema is written through a plain connection, which is closed before
            // PosDatabase opens the same file.
            const auto raw = Database::open(path);
            await(raw->transaction([version](Connection& c) { test::createLegacyStore(c, version); }));
            await(raw->close());
        }
        const PosDatabase upgraded(Database::open(path));
        const PosDao dao(upgraded, clock, QStringLiteral("till-legacy"));
        await(dao.ensureLocalIdentity());
        ProductDraft draft;
        draft.name = QStringLiteral("Kopi lama");
        draft.price = 4000;
        await(dao.saveProduct(draft));
        const BackupPackage made = BackupPackage::decode(await(backup.create(upgraded, manifestNow())));
        await(upgraded.close());

        const QString picked = packageFile(made.encode());
        EXPECT_EQ(readCode([&] { backup.readPackage(picked); }), QStringLiteral("<none>")) << version;

        const StoreSession current = openSeededStore();
        const RestoreOutcome outcome = await(restoreBackup(manager, backup, current, backup.readPackage(picked)));
        EXPECT_TRUE(outcome.restored()) << version;
        close(outcome.session);
        // The seeded store was replaced and not merged: the only product left is the one saved in
        // the upgraded store.
        EXPECT_EQ(RawSqlite(storeFile(current.id())).column("SELECT name FROM products"),
                  QStringList{QStringLiteral("Kopi lama")})
            << version;
    }
}
