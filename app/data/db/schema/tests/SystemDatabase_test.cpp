/*
 * Exercises the system database from outside: the schema a new file gets, column defaults, refused
 * rows, the version check, and when the file appears. Tests build their own SystemDatabase over a
 * temporary file, an in-memory database or the application support folder, so they share no rows.
 * Work goes to the connection as a statement or as a job for run(), and await() hands back the
 * result or throws the job's failure.
 */
#include "SchemaTestSupport.h"

#include "data/db/engine/InvalidDataException.h"
#include "data/db/engine/SqliteException.h"
#include "data/db/schema/SystemDatabase.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::test;

TEST(SystemDatabaseTest, NewFileHasBothTablesEmptyAtVersion1)
{
    QTemporaryDir dir;
    SystemDatabase system(Database::open(dir.filePath(QStringLiteral("system.db"))));
    const auto schema = schemaOf(*system.connection());
    ASSERT_EQ(schema.size(), 2u);
    EXPECT_EQ(schema[0].text(u"name"), QStringLiteral("system_entries"));
    // The whole CREATE TABLE text is compared, so even a change of column order or quoting fails
    // here.
    EXPECT_EQ(schema[1].text(u"sql"),
              QStringLiteral("CREATE TABLE \"store_registry\" (\"id\" TEXT NOT NULL, \"server_id\" TEXT NULL, \"name\" "
                             "TEXT NOT NULL, \"status\" TEXT NOT NULL DEFAULT 'active', \"business_mode\" TEXT NOT NULL "
                             "DEFAULT 'retail', \"currency\" TEXT NOT NULL DEFAULT 'IDR', \"role\" TEXT NOT NULL DEFAULT "
                             "'owner', \"enrolled\" INTEGER NOT NULL DEFAULT 0 CHECK (\"enrolled\" IN (0, 1)), "
                             "\"last_opened_at\" TEXT NULL, \"last_synced_at\" TEXT NULL, \"pending_sync\" INTEGER NOT "
                             "NULL DEFAULT 0, PRIMARY KEY (\"id\"))"));
    EXPECT_EQ(userVersionOf(*system.connection()), 1);
    EXPECT_TRUE(await(system.connection()->select(QStringLiteral("SELECT * FROM store_registry"))).empty());
}

TEST(SystemDatabaseTest, RegistryRowWithIdAndNameReadsTheDefaults)
{
    SystemDatabase system(Database::open(QStringLiteral(":memory:")));
    const auto row = await(system.run([t = system.storeRegistry()](Connection& c) {
        c.insert(t, StoreRegistryCompanion::insert("local-1", ""));
        return t.map(*c.selectOne(QStringLiteral("SELECT * FROM store_registry")));
    }));
    // Only id and name were inserted; the other nine fields come from the column defaults, with
    // the stored 0 of enrolled read as false.
    EXPECT_EQ(row, (StoreRegistryRow{"local-1", std::nullopt, "", "active", "retail", "IDR", "owner", false,
                                     std::nullopt, std::nullopt, 0}));
    EXPECT_EQ(row.toJson().dump(),
              R"({"id":"local-1","serverId":null,"name":"","status":"active","businessMode":"retail","currency":"IDR","role":"owner","enrolled":false,"lastOpenedAt":null,"lastSyncedAt":null,"pendingSync":0})");
}

TEST(SystemDatabaseTest, ChecksAndIntegrityRefuseBadRows)
{
    SystemDatabase system(Database::open(QStringLiteral(":memory:")));
    // Raw SQL goes around the companion, so the 2 reaches the table's CHECK, which allows only 0
    // and 1.
    EXPECT_THROW(await(system.connection()->execute(
                     QStringLiteral("INSERT INTO store_registry (id, name, enrolled) VALUES ('a', 'b', 2)"))),
                 SqliteException);
    // Caught by hand because the exception's failure list is examined: the missing value must be
    // reported by field name, not as an SqliteException.
    try {
        await(system.run([t = system.systemEntries()](Connection& c) {
            c.insert(t, SystemEntriesCompanion().withKey(QStringLiteral("tillRef")));
        }));
        ADD_FAILURE() << "insert without value was accepted";
    } catch (const InvalidDataException& e) {
        ASSERT_EQ(e.failures().size(), 1u);
        EXPECT_EQ(e.failures()[0].field, QStringLiteral("value"));
    }
    const auto entry = await(system.run([t = system.systemEntries()](Connection& c) {
        c.insert(t, SystemEntriesCompanion::insert("tillRef", "ab12"));
        return t.map(*c.selectOne(QStringLiteral("SELECT * FROM system_entries")));
    }));
    EXPECT_EQ(entry.toString(), QStringLiteral("SystemEntryRow(key: tillRef, value: ab12)"));
}

TEST(SystemDatabaseTest, FileAtAnotherVersionFailsTheFirstStatement)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("system.db"));
    {
        // Stamps the file with version 2 through a plain Database, and closes it before the path
        // is opened again.
        auto db = Database::open(path);
        await(db->run([](Connection& c) { c.setUserVersion(2); }));
        await(db->close());
    }
    SystemDatabase system(Database::open(path));
    // SELECT 1 needs no table, so the failure comes from opening the file at version 2 instead of
    // 1.
    EXPECT_THROW(await(system.connection()->select(QStringLiteral("SELECT 1"))), DatabaseException);
}

TEST(SystemDatabaseTest, OpenIsLazyAndUsesTheApplicationSupportFolder)
{
    // Must come before the folder is asked for, so that the test's file stays apart from the
    // user's real data.
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = SystemDatabase::applicationSupportFolder();
    const QString file = QDir(folder).filePath(QStringLiteral("system.db"));
    // A file left by an earlier run would break the check that open() alone creates nothing.
    QFile::remove(file);
    {
        SystemDatabase system = SystemDatabase::open();
        EXPECT_FALSE(QFile::exists(file));
        // This read is the first statement, and it is what creates the file.
        EXPECT_EQ(userVersionOf(*system.connection()), 1);
        EXPECT_TRUE(QFile::exists(file));
        await(system.connection()->close());
    }
    QFile::remove(file);
    QStandardPaths::setTestModeEnabled(false);
}
