/*
 * Tests how store ids map to database files in one folder, and what happens to those files when a
 * store is listed, opened, removed, replaced or moved aside as unreadable. Each test plants files
 * in a temporary folder, many of them holding plain text because only their names matter, then
 * acts through StoreFiles or StoreRecovery and checks what is left on disk. Opening is lazy, so
 * several tests depend on whether a statement has already run. Databases are closed before their
 * files are read as bytes or the folder goes away.
 */
#include "DeviceTestSupport.h"

#include "core/ManualClock.h"
#include "data/db/FileOperationException.h"
#include "data/db/StoreFiles.h"
#include "data/db/StoreRecovery.h"
#include "data/db/engine/Connection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::devicetest;

namespace {

// Gives each test its own empty folder and a StoreFiles pointed at it. The folder is passed as a
// callable, here one that returns a copy of the path taken at construction.
class StoreFilesTest : public ::testing::Test
{
protected:
    StoreFilesTest() : _files([path = _dir.path()] { return path; }) {}

    QString path(const QString& name) const { return _dir.filePath(name); }

    // Replaces any content the file had. The file is closed when the helper returns, so the bytes
    // are on disk for the next step. A failed ASSERT here ends only the helper, not the test that
    // called it.
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A missing file reads as empty, the same as an empty one; tests that must tell them apart use
    // exists().
    QByteArray readFile(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool exists(const QString& name) const { return QFileInfo::exists(path(name)); }

    // Hidden entries and folders count too, and the order is by name, so a test can compare the
    // whole folder with one list and notice any unexpected leftover.
    QStringList entries() const
    {
        return QDir(_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    // Running this statement is also what makes a lazily opened database create its file and
    // schema.
    static int schemaVersionOf(const PosDatabase& database)
    {
        return awaitFuture(database.run([](Connection& c) { return c.userVersion(); }));
    }

    static qint64 productCount(const PosDatabase& database)
    {
        // count(*) without GROUP BY gives one row even for an empty table, so the result can be
        // dereferenced. On a damaged file the statement fails and awaitFuture throws.
        return awaitFuture(database.run([](Connection& c) {
            return c.selectOne(QStringLiteral("SELECT count(*) AS n FROM products"))->integer(u"n");
        }));
    }

    // Must stay declared before `_files`, whose initializer reads its path; members are built in
    // declaration order.
    QTemporaryDir _dir;
    StoreFiles _files;
};

} // namespace

TEST_F(StoreFilesTest, NamesAFileInTheFolder)
{
    EXPECT_EQ(StoreFiles::nameOf(QStringLiteral("local-1")), QStringLiteral("store-local-1.db"));
    EXPECT_EQ(_files.fileOf(QStringLiteral("local-1")), path(QStringLiteral("store-local-1.db")));
}

TEST_F(StoreFilesTest, RefusesIdsThatLeaveTheFolder)
{
    writeFile(QStringLiteral("victim.db"), "keep");
    // The ids hold separators, parent steps or an embedded NUL. C path functions stop at a NUL, so
    // "1.db" plus NUL would turn into store-1.db, the file of store "1".
    for (const QString& id : {QStringLiteral("../victim"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                             QStringLiteral(".."), QStringLiteral("x/../../etc"),
                             QString(QStringLiteral("victim") + QChar(u'\0') + QStringLiteral("x")),
                             QString(QStringLiteral("1.db") + QChar(u'\0'))}) {
        EXPECT_THROW(StoreFiles::nameOf(id), FileOperationException) << id.toStdString();
        EXPECT_THROW(_files.open(id), FileOperationException) << id.toStdString();
        EXPECT_THROW(_files.remove(id), FileOperationException) << id.toStdString();
        EXPECT_THROW(_files.replace(id, "bytes"), FileOperationException) << id.toStdString();
        EXPECT_THROW(StoreRecovery(_files).moveAsideAndOpen(id), FileOperationException) << id.toStdString();
    }
    // Nothing was created either: the refusal comes before any file is touched.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("victim.db")});
    // Dots and hyphens alone stay inside the folder.
    EXPECT_EQ(StoreFiles::nameOf(QStringLiteral("a.b-c")), QStringLiteral("store-a.b-c.db"));
}

TEST_F(StoreFilesTest, ListsExactlyTheStoreFiles)
{
    // Only the first of these is a store. The next five do not end in .db, system.db and notes.txt
    // lack the prefix, Store-upper.db differs in case, and store-folder.db is a directory.
    writeFile(QStringLiteral("store-local-1.db"), "db");
    writeFile(QStringLiteral("store-local-1.db-wal"), "wal");
    writeFile(QStringLiteral("store-local-1.db-shm"), "shm");
    writeFile(QStringLiteral("store-local-1.db-journal"), "journal");
    writeFile(QStringLiteral("store-local-1.db.restore"), "restore");
    writeFile(QStringLiteral("store-local-2.db.unreadable-2024-05-06T07-08-09-045"), "old");
    writeFile(QStringLiteral("system.db"), "system");
    writeFile(QStringLiteral("notes.txt"), "x");
    writeFile(QStringLiteral("Store-upper.db"), "x");
    ASSERT_TRUE(QDir(_dir.path()).mkdir(QStringLiteral("store-folder.db")));
    EXPECT_EQ(_files.ids(), QStringList{QStringLiteral("local-1")});

    writeFile(QStringLiteral("store-a.b-c.db"), "db");
    // Only the last .db is cut off, so this file has the id "x.db".
    writeFile(QStringLiteral("store-x.db.db"), "db");
    QStringList ids = _files.ids();
    // Sorted here so the check does not depend on the order ids() returns.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("a.b-c"), QStringLiteral("local-1"), QStringLiteral("x.db")}));
}

// A device reset removes every listed id: a stray file whose id the naming
// refuses must not be listed, or the reset stops half way.
TEST_F(StoreFilesTest, ListsOnlyIdsThatCanBeRemoved)
{
    // Without prefix and suffix these two names leave the ids "a..b" and "..", which nameOf
    // refuses because of the double dot.
    writeFile(QStringLiteral("store-a..b.db"), "stray");
    writeFile(QStringLiteral("store-...db"), "stray");
    writeFile(QStringLiteral("store-local-1.db"), "db");
    const QStringList ids = _files.ids();
    EXPECT_EQ(ids, QStringList{QStringLiteral("local-1")});
    for (const QString& id : ids)
        EXPECT_NO_THROW(_files.remove(id)) << id.toStdString();
    EXPECT_FALSE(exists(QStringLiteral("store-local-1.db")));
    EXPECT_TRUE(exists(QStringLiteral("store-a..b.db")));
}

TEST_F(StoreFilesTest, NoFolderMeansNoStores)
{
    // Neither the folder nor its parent exists; listing gives an empty result instead of an error.
    StoreFiles missing([path = path(QStringLiteral("absent/deeper"))] { return path; });
    EXPECT_TRUE(missing.ids().isEmpty());
}

TEST_F(StoreFilesTest, OpenCreatesTheCurrentSchemaOnTheFirstStatement)
{
    const PosDatabase database = _files.open(QStringLiteral("local-1"));
    EXPECT_FALSE(exists(QStringLiteral("store-local-1.db"))) << "nothing touches the disk before the first statement";
    EXPECT_EQ(schemaVersionOf(database), 26);
    EXPECT_TRUE(exists(QStringLiteral("store-local-1.db")));
    awaitFuture(database.close());
}

TEST_F(StoreFilesTest, RemoveDeletesTheFileAndItsCompanionsOnly)
{
    _files.remove(QStringLiteral("nothing-here")); // all missing: no error
    // The first eight names belong to store "s": its database and search index, each with three
    // companions. The last two must survive: another store, and a file of "s" that was moved
    // aside.
    for (const QString& name : {QStringLiteral("store-s.db"), QStringLiteral("store-s.db-wal"),
                               QStringLiteral("store-s.db-shm"), QStringLiteral("store-s.db-journal"),
                               QStringLiteral("store-s.db.search"), QStringLiteral("store-s.db.search-wal"),
                               QStringLiteral("store-s.db.search-shm"), QStringLiteral("store-s.db.search-journal"),
                               QStringLiteral("store-t.db"), QStringLiteral("store-s.db.unreadable-x")})
        writeFile(name, "x");
    _files.remove(QStringLiteral("s"));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("store-s.db.unreadable-x"), QStringLiteral("store-t.db")}));
}

TEST_F(StoreFilesTest, ReplaceLeavesOnlyTheNewFile)
{
    // A real store database as the backup's bytes.
    const QString backupId = QStringLiteral("backup");
    {
        const PosDatabase backup = _files.open(backupId);
        awaitFuture(backup.run([](Connection& c) {
            c.execute(QStringLiteral("INSERT INTO categories (id, name, hlc) VALUES ('c1', 'Minuman', 'h')"));
        }));
        awaitFuture(backup.close());
    }
    // Read only after the close. With a write-ahead log a commit can still sit in the -wal file,
    // and closing the last connection moves it into the main file; read earlier, the bytes could
    // lack the category.
    const QByteArray bytes = readFile(QStringLiteral("store-backup.db"));
    ASSERT_FALSE(bytes.isEmpty());

    // Leftovers of the previous store. SQLite could apply an old log or journal to the new
    // database, so replace() has to clear them along with the old search index and the unfinished
    // restore file.
    writeFile(QStringLiteral("store-s.db"), "old store");
    writeFile(QStringLiteral("store-s.db-wal"), "old wal");
    writeFile(QStringLiteral("store-s.db-shm"), "old shm");
    writeFile(QStringLiteral("store-s.db-journal"), "old journal");
    writeFile(QStringLiteral("store-s.db.restore"), "an earlier attempt");
    writeFile(QStringLiteral("store-s.db.search"), "the old store's search index");
    writeFile(QStringLiteral("store-s.db.search-wal"), "its log");
    _files.replace(QStringLiteral("s"), bytes);

    // Compared before the store is reopened, since opening may write to the file or create new
    // companions.
    EXPECT_EQ(readFile(QStringLiteral("store-s.db")), bytes);
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal"),
                                 QStringLiteral(".restore"), QStringLiteral(".search"), QStringLiteral(".search-wal")})
        EXPECT_FALSE(exists(QStringLiteral("store-s.db") + suffix)) << suffix.toStdString();

    const PosDatabase reopened = _files.open(QStringLiteral("s"));
    EXPECT_EQ(awaitFuture(reopened.run([](Connection& c) {
                  return c.selectOne(QStringLiteral("SELECT name FROM categories"))->text(u"name");
              })),
              QStringLiteral("Minuman"));
    awaitFuture(reopened.close());
}

TEST_F(StoreFilesTest, DamagedFileIsMovedAsideWithItsCompanionsAndAFreshStoreOpens)
{
    // 2200 bytes without SQLite's header, so the file is long enough to be read and is rejected as
    // not a database.
    writeFile(QStringLiteral("store-s.db"), QByteArray("this is not a database").repeated(100));
    const PosDatabase damaged = _files.open(QStringLiteral("s"));
    // open() itself succeeds on the damaged file; the failure shows at the first statement.
    EXPECT_ANY_THROW(productCount(damaged));
    awaitFuture(damaged.close());
    // Planted after the close, so that the closing connection cannot change or delete them.
    writeFile(QStringLiteral("store-s.db-wal"), "committed pages");
    writeFile(QStringLiteral("store-s.db-shm"), "index");
    writeFile(QStringLiteral("store-s.db-journal"), "rollback");
    writeFile(QStringLiteral("store-s.db.search"), "its search index");

    // The time is set in the system zone and the expected name carries the same digits; 45
    // milliseconds are padded to 045.
    auto clock = std::make_shared<ManualClock>(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 45), QTimeZone::systemTimeZone()));
    const StoreRecovery recovery(_files, clock);
    const PosDatabase fresh = recovery.moveAsideAndOpen(QStringLiteral("s"));

    const QString aside = QStringLiteral("store-s.db.unreadable-2024-05-06T07-08-09-045");
    EXPECT_EQ(recovery.movedAsideFileOf(QStringLiteral("s"), clock->now()), path(aside));
    EXPECT_EQ(readFile(aside), QByteArray("this is not a database").repeated(100));
    EXPECT_EQ(readFile(aside + QStringLiteral("-wal")), QByteArray("committed pages"));
    EXPECT_EQ(readFile(aside + QStringLiteral("-shm")), QByteArray("index"));
    EXPECT_EQ(readFile(aside + QStringLiteral("-journal")), QByteArray("rollback"));
    // The search index is not kept: the fresh file gets its own.
    EXPECT_FALSE(exists(aside + QStringLiteral(".search")));
    // Holds whether the fresh store has written its own index yet or not, because a missing file
    // reads as empty.
    EXPECT_NE(readFile(QStringLiteral("store-s.db.search")), QByteArray("its search index"));
    // The database and its three companions; a fifth would mean the search index was moved as
    // well.
    EXPECT_EQ(entries().filter(QStringLiteral("store-s.db")).filter(QStringLiteral("unreadable")).size(), 4);
    // Has to run before the first statement on `fresh`, which creates store-s.db again.
    for (const QString& name : {QStringLiteral("store-s.db"), QStringLiteral("store-s.db-wal"),
                               QStringLiteral("store-s.db-shm"), QStringLiteral("store-s.db-journal")})
        EXPECT_FALSE(exists(name)) << name.toStdString();

    EXPECT_EQ(schemaVersionOf(fresh), 26);
    EXPECT_EQ(productCount(fresh), 0);
    EXPECT_TRUE(exists(QStringLiteral("store-s.db")));
    // The moved-aside file does not show up as a store of its own.
    EXPECT_EQ(_files.ids(), QStringList{QStringLiteral("s")});
    awaitFuture(fresh.close());
}

TEST_F(StoreFilesTest, MoveAsideWithoutAFileStillOpensAndTakesStrayCompanionsAway)
{
    // A log with no database beside it. Left in place, it would sit next to the fresh store-s.db
    // under the name SQLite looks for.
    writeFile(QStringLiteral("store-s.db-wal"), "stray log");
    auto clock = std::make_shared<ManualClock>(QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::systemTimeZone()));
    const PosDatabase fresh = StoreRecovery(_files, clock).moveAsideAndOpen(QStringLiteral("s"));
    EXPECT_EQ(readFile(QStringLiteral("store-s.db.unreadable-2024-01-01T00-00-00-000-wal")), QByteArray("stray log"));
    EXPECT_FALSE(exists(QStringLiteral("store-s.db.unreadable-2024-01-01T00-00-00-000")));
    EXPECT_EQ(schemaVersionOf(fresh), 26);
    awaitFuture(fresh.close());
}

TEST_F(StoreFilesTest, MoveAsideNeverOverwritesAnEarlierMovedAsideFile)
{
    // The clock stands still, so the moved-aside name is known beforehand and the test can occupy
    // it.
    auto clock = std::make_shared<ManualClock>(QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::systemTimeZone()));
    writeFile(QStringLiteral("store-s.db.unreadable-2024-01-01T00-00-00-000"), "earlier");
    writeFile(QStringLiteral("store-s.db"), "later");
    // The name being taken makes the whole move fail: the earlier file keeps its content and the
    // current one stays where it was.
    EXPECT_THROW(StoreRecovery(_files, clock).moveAsideAndOpen(QStringLiteral("s")), FileOperationException);
    EXPECT_EQ(readFile(QStringLiteral("store-s.db.unreadable-2024-01-01T00-00-00-000")), QByteArray("earlier"));
    EXPECT_EQ(readFile(QStringLiteral("store-s.db")), QByteArray("later"));
}
