#include "LegacyStore.h"
#include "SchemaTestSupport.h"

#include "data/db/engine/SqliteException.h"
#include "data/db/schema/NewerSchemaException.h"
#include "data/db/schema/PosDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::test;

namespace {

// Each test gets its own fixture object, and so an empty directory that is deleted when the test
// ends.
class PosDatabaseTest : public ::testing::Test
{
protected:
    QString path() const { return _dir.filePath(QStringLiteral("store-x.db")); }

    // A file at an older version, written without the store schema's migration.
    void writeLegacy(int version, std::function<void(Connection&)> fill = {})
    {
        auto db = Database::open(path());
        // Schema, rows and version are committed together. The callback copies version and fill,
        // and await() blocks until it has run, so a fill that captures a test's local by reference
        // stays valid.
        await(db->transaction([version, fill](Connection& c) {
            createLegacyStore(c, version);
            if (fill)
                fill(c);
        }));
        await(db->close());
    }

    QByteArray bytes() const
    {
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QStringList columnsOf(Database& db, const QString& table)
    {
        QStringList names;
        for (const auto& row : await(db.select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table})))
            names << row.text(u"name");
        return names;
    }

    QTemporaryDir _dir;
};

// For example, CREATE TABLE IF NOT EXISTS "sales" (...); becomes CREATE TABLE "sales" (...). An
// index statement only loses its semicolon.
QString storedForm(QString create)
{
    // SQLite keeps the statement without IF NOT EXISTS and the final semicolon.
    create.replace(QStringLiteral("CREATE TABLE IF NOT EXISTS "), QStringLiteral("CREATE TABLE "));
    if (create.endsWith(QLatin1Char(';')))
        create.chop(1);
    return create;
}

} // namespace

TEST_F(PosDatabaseTest, NewFileHoldsEveryTableThenEveryIndexInOrderAtVersion26)
{
    PosDatabase pos(Database::open(path()));
    const auto schema = schemaOf(*pos.connection());
    const auto& entities = PosDatabase::allSchemaEntities();
    ASSERT_EQ(entities.size(), 22u);
    ASSERT_EQ(schema.size(), 22u);
    const QStringList expectedNames{
        "meta_entries", "local_notes", "store_profile", "categories", "products", "staff", "owner_locks", "sales",
        "sale_items", "sale_voids", "incoming_receipts", "opname_sessions", "opname_lines", "stock_movements",
        "price_changes", "products_synced", "sales_created_at", "sales_synced", "opname_lines_product",
        "stock_movements_product_at", "stock_movements_synced", "price_changes_product_at"};
    for (size_t i = 0; i < schema.size(); ++i) {
        EXPECT_EQ(schema[i].text(u"name"), expectedNames[int(i)]);
        // Positions 0 to 14 are the fifteen tables and 15 to 21 the seven indexes, so an index is
        // made only after its table exists.
        EXPECT_EQ(schema[i].text(u"type"), i < 15 ? QStringLiteral("table") : QStringLiteral("index"));
        EXPECT_EQ(entities[i].name, expectedNames[int(i)]);
        EXPECT_EQ(schema[i].text(u"sql"), storedForm(entities[i].createStatement));
    }
    EXPECT_EQ(userVersionOf(*pos.connection()), 26);
}

TEST_F(PosDatabaseTest, CreateStatementsAreExactlyTheSchemaText)
{
    // SQLite stores the text of a CREATE statement in the file, so even a change of spacing or
    // column order would give new files a different schema text. The literals pin quoting,
    // defaults, the 0-or-1 check on boolean columns and the trailing key.
    EXPECT_EQ(
        SalesTable::createStatement(),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS \"sales\" (\"id\" TEXT NOT NULL, \"created_at\" TEXT NOT NULL, \"total\" INTEGER "
            "NOT NULL, \"discount\" INTEGER NOT NULL DEFAULT 0, \"method\" TEXT NOT NULL, \"paid\" INTEGER NOT NULL, "
            "\"queue_no\" INTEGER NULL, \"queue_code\" TEXT NULL, \"order_type\" TEXT NOT NULL DEFAULT 'dine_in', "
            "\"table_label\" TEXT NULL, \"note\" TEXT NULL, \"tax_rate_bp\" INTEGER NOT NULL DEFAULT 0, "
            "\"tax_inclusive\" INTEGER NOT NULL DEFAULT 1 CHECK (\"tax_inclusive\" IN (0, 1)), \"tax_minor\" INTEGER "
            "NOT NULL DEFAULT 0, \"staff_id\" TEXT NULL, \"staff_name\" TEXT NOT NULL, \"synced\" INTEGER NOT NULL "
            "DEFAULT 0 CHECK (\"synced\" IN (0, 1)), PRIMARY KEY (\"id\"));"));
    EXPECT_EQ(SaleItemsTable::createStatement(),
              QStringLiteral("CREATE TABLE IF NOT EXISTS \"sale_items\" (\"sale_id\" TEXT NOT NULL, \"line_no\" INTEGER "
                             "NOT NULL, \"product_id\" TEXT NOT NULL, \"name\" TEXT NOT NULL, \"price\" INTEGER NOT "
                             "NULL, \"cost_price\" INTEGER NULL, \"quantity\" INTEGER NOT NULL, PRIMARY KEY "
                             "(\"sale_id\", \"line_no\"));"));
    EXPECT_EQ(OwnerLocksTable::createStatement(),
              QStringLiteral("CREATE TABLE IF NOT EXISTS \"owner_locks\" (\"id\" INTEGER NOT NULL, \"owner_name\" TEXT "
                             "NOT NULL, \"pin_verifier\" TEXT NOT NULL, \"hlc\" TEXT NOT NULL, \"synced\" INTEGER NOT "
                             "NULL DEFAULT 0 CHECK (\"synced\" IN (0, 1)), PRIMARY KEY (\"id\"));"));
    // SQLite accepts ADD COLUMN with NOT NULL only when a non-null default comes with it; existing
    // rows then read that default, here IDR.
    EXPECT_EQ(StoreProfilesTable::info().addColumnStatement(u"currency"),
              QStringLiteral("ALTER TABLE \"store_profile\" ADD COLUMN \"currency\" TEXT NOT NULL DEFAULT 'IDR';"));
    EXPECT_EQ(ProductsTable::info().addColumnStatement(u"tracked"),
              QStringLiteral("ALTER TABLE \"products\" ADD COLUMN \"tracked\" INTEGER NOT NULL DEFAULT 0 CHECK "
                             "(\"tracked\" IN (0, 1));"));
}

TEST_F(PosDatabaseTest, UpgradeFrom21AddsNotesIndexesPriceChangesAndLogoColumns)
{
    writeLegacy(21);
    PosDatabase pos(Database::open(path()));
    const auto schema = schemaOf(*pos.connection());
    QStringList names;
    for (const auto& row : schema)
        names << row.text(u"name");
    // Rows come in creation order and stock_movements is the last table of the old file, so
    // whatever follows it was made by the upgrade. The order also shows the steps running in turn:
    // local_notes and six indexes, then price_changes with its index.
    const QStringList added = names.mid(names.indexOf(QStringLiteral("stock_movements")) + 1);
    EXPECT_EQ(added, (QStringList{"local_notes", "products_synced", "sales_created_at", "sales_synced",
                                  "opname_lines_product", "stock_movements_product_at", "stock_movements_synced",
                                  "price_changes", "price_changes_product_at"}));
    // At version 21 store_profile has eleven columns, at positions 0 to 10. ADD COLUMN appends, so
    // the new ones start at 11 in step order.
    EXPECT_EQ(columnsOf(*pos.connection(), QStringLiteral("store_profile")).mid(11),
              (QStringList{"logo_key", "receipt_logo_key", "qris"}));
    EXPECT_EQ(userVersionOf(*pos.connection()), 26);
}

// Products have no tracked column at version 20, so the upgrade has to fill it. In "fnb" mode only
// the product with a stock movement becomes tracked; in "retail" mode both do, although "still"
// has no movement.
TEST_F(PosDatabaseTest, UpgradeFrom20TracksProductsByBusinessMode)
{
    struct Case
    {
        const char* mode;
        QStringList tracked;
    };
    for (const Case& c : {Case{"fnb", {"moved"}}, Case{"retail", {"moved", "still"}}}) {
        // Both cases share one path. Without the removal the second would meet the tables of the
        // first and fail on the duplicate profile id 1.
        QFile::remove(path());
        writeLegacy(20, [&c](Connection& conn) {
            conn.execute(QStringLiteral("INSERT INTO store_profile (id, name, business_mode, hlc) VALUES (1, 'Toko', ?, 'h')"),
                         {QString::fromLatin1(c.mode)});
            for (const char* id : {"moved", "still"})
                conn.execute(QStringLiteral("INSERT INTO products (id, name, price, hlc) VALUES (?, ?, 1000, 'h')"),
                             {QString::fromLatin1(id), QString::fromLatin1(id)});
            conn.execute(QStringLiteral("INSERT INTO stock_movements (id, product_id, quantity, reason, at) "
                                        "VALUES ('m1', 'moved', 5, 'opening', '2024-01-01T00:00:00Z')"));
        });
        PosDatabase pos(Database::open(path()));
        const auto products = await(pos.run([table = pos.products()](Connection& conn) {
            return conn.selectMapped(QStringLiteral("SELECT * FROM products WHERE tracked = 1 ORDER BY id"), {},
                                     [&](const SqlRow& r) { return table.map(r); });
        }));
        QStringList tracked;
        for (const auto& p : products)
            tracked << p.id;
        EXPECT_EQ(tracked, c.tracked) << c.mode;
        await(pos.close());
    }
}

TEST_F(PosDatabaseTest, ProfileFromVersion11ReadsTheAddedDefaults)
{
    // Version 11 lacks all the columns checked below, from currency (12) to qris (26). The old row
    // takes its values from the column defaults, and the nullable columns read as no value.
    writeLegacy(11, [](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO store_profile (id, name, hlc) VALUES (1, 'Warung', 'h')"));
    });
    PosDatabase pos(Database::open(path()));
    const auto profile = await(pos.run([table = pos.storeProfiles()](Connection& c) {
        return table.map(*c.selectOne(QStringLiteral("SELECT * FROM store_profile WHERE id = 1")));
    }));
    EXPECT_EQ(profile.currency, QStringLiteral("IDR"));
    EXPECT_EQ(profile.taxRateBp, 0);
    EXPECT_TRUE(profile.taxInclusive);
    EXPECT_EQ(profile.businessMode, QStringLiteral("retail"));
    EXPECT_EQ(profile.logoKey, std::nullopt);
    EXPECT_EQ(profile.receiptLogoKey, std::nullopt);
    EXPECT_EQ(profile.qris, std::nullopt);
}

TEST_F(PosDatabaseTest, UpgradeFromVersion7KeepsEveryRowAndMatchesANewFile)
{
    // Version 7 is the oldest that createLegacyStore() supports, so this takes the longest upgrade
    // path. The sale has no order_type or tax_inclusive yet; its table gains them at 17 and 14.
    writeLegacy(7, [](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO sales (id, created_at, total, method, paid, staff_name) "
                                 "VALUES ('s1', '2024-01-01T00:00:00Z', 5000, 'cash', 5000, 'Ani')"));
    });
    PosDatabase pos(Database::open(path()));
    const auto sale = await(pos.run([table = pos.sales()](Connection& c) {
        return table.map(*c.selectOne(QStringLiteral("SELECT * FROM sales")));
    }));
    EXPECT_EQ(sale.total, 5000);
    EXPECT_EQ(sale.orderType, QStringLiteral("dine_in"));
    EXPECT_TRUE(sale.taxInclusive);
    QStringList tables;
    for (const auto& row : schemaOf(*pos.connection()))
        tables << row.text(u"name");
    // An upgraded file creates its tables in another order than a new one, so both lists are
    // sorted and only the names are compared.
    tables.sort();
    QStringList expected;
    for (const auto& e : PosDatabase::allSchemaEntities())
        expected << e.name;
    expected.sort();
    EXPECT_EQ(tables, expected);
}

TEST_F(PosDatabaseTest, FileAtVersion26RunsNoCreationOrUpgrade)
{
    {
        auto db = Database::open(path());
        await(db->run([](Connection& c) {
            // One table with the version already at 26 makes a wrong run visible: creation would
            // add the other 21 entries, so a count of 1 shows that the stored version alone
            // decides.
            c.execute(MetaEntriesTable::createStatement());
            c.setUserVersion(26);
        }));
        await(db->close());
    }
    PosDatabase pos(Database::open(path()));
    EXPECT_EQ(schemaOf(*pos.connection()).size(), 1u);
}

// A file written by a newer application is refused, byte for byte as it
// was: writing its version down to 26 made the next upgrade fail on columns
// that were already there, and only a reset got the till going again.
TEST_F(PosDatabaseTest, FileAboveVersion26IsRefusedAndLeftUntouched)
{
    {
        // This open creates the full schema at 26; the extra column and version 27 then play the
        // part of a newer application.
        PosDatabase pos(Database::open(path()));
        await(pos.run([](Connection& c) {
            // Renaming qris in its own statement gives a valid ADD COLUMN for a column that the
            // schema doesn't know.
            c.execute(StoreProfilesTable::info().addColumnStatement(u"qris").replace(
                QStringLiteral("\"qris\""), QStringLiteral("\"tip_note\"")));
            c.setUserVersion(27);
        }));
        await(pos.close());
    }
    const QByteArray before = bytes();
    {
        PosDatabase pos(Database::open(path()));
        try {
            // Construction succeeds and the refusal comes with the first statement, so that is
            // what the try block has to run.
            await(pos.connection()->select(QStringLiteral("SELECT 1")));
            ADD_FAILURE() << "a newer file opened";
        } catch (const NewerSchemaException& e) {
            EXPECT_EQ(e.storedVersion(), 27);
            EXPECT_EQ(e.knownVersion(), 26);
            EXPECT_TRUE(e.message().contains(u"27"));
        }
        // Every later statement is refused the same way.
        EXPECT_THROW(await(pos.connection()->select(QStringLiteral("SELECT 1"))), NewerSchemaException);
        await(pos.close());
    }
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-journal")));
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-wal")));

    // A plain Database has no migration to refuse the file, so the version can be read as stored.
    auto raw = Database::open(path());
    EXPECT_EQ(userVersionOf(*raw), 27);
    await(raw->close());
}

// A file whose stored version is below columns it already holds (written
// down once, or a step that ran before) still upgrades: every step that adds
// a column skips it when the column is there.
TEST_F(PosDatabaseTest, UpgradeStepsSkipColumnsThatAreAlreadyThere)
{
    // The stored version is 19, yet image_key (20), tracked (21), logo_key (24), receipt_logo_key
    // (25) and qris (26) are already there. image_uploaded, also from 20, is still missing, so the
    // upgrade has to add some columns and skip others.
    writeLegacy(19, [](Connection& c) {
        c.execute(ProductsTable::info().addColumnStatement(u"image_key"));
        c.execute(ProductsTable::info().addColumnStatement(u"tracked"));
        c.execute(StoreProfilesTable::info().addColumnStatement(u"logo_key"));
        c.execute(StoreProfilesTable::info().addColumnStatement(u"receipt_logo_key"));
        c.execute(StoreProfilesTable::info().addColumnStatement(u"qris"));
        c.execute(QStringLiteral("INSERT INTO products (id, name, price, hlc, tracked) VALUES ('p', 'Teh', 3000, 'h', 0)"));
    });
    PosDatabase pos(Database::open(path()));
    // SQLite refuses to add a column name twice, so a step that did not skip would make this first
    // statement throw.
    EXPECT_EQ(userVersionOf(*pos.connection()), 26);
    QStringList expected;
    for (const auto& column : StoreProfilesTable::info().columns())
        expected << column.sqlName;
    EXPECT_EQ(columnsOf(*pos.connection(), QStringLiteral("store_profile")).size(), expected.size());
    EXPECT_EQ(columnsOf(*pos.connection(), QStringLiteral("products")).count(QStringLiteral("tracked")), 1);
    EXPECT_EQ(await(pos.connection()->select(QStringLiteral("SELECT name FROM products")))[0].text(u"name"),
              QStringLiteral("Teh"));
}

TEST_F(PosDatabaseTest, FailingUpgradeStepLeavesTheFileByteForByteUnchanged)
{
    writeLegacy(21, [](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO products (id, name, price, hlc) VALUES ('p', 'Teh', 3000, 'h')"));
    });
    const QByteArray before = bytes();
    {
        auto db = Database::open(path());
        db->setMigration(MigrationStrategy{26, {}, [](Connection& c, int from, int) {
                                               // The steps are copied, so swapping one here leaves
                                               // the list of PosDatabase as it was for the
                                               // reopening at the end.
                                               auto steps = PosDatabase::upgradeSteps();
                                               for (auto& step : steps) {
                                                   if (step.below == 25) {
                                                       step.apply = [](Connection& conn) {
                                                           // The column is added before the throw, so there is
                                                           // a real change that the rollback has to undo.
                                                           conn.execute(StoreProfilesTable::info().addColumnStatement(
                                                               u"receipt_logo_key"));
                                                           throw SqliteException(1, QStringLiteral("injected"));
                                                       };
                                                   }
                                               }
                                               PosDatabase::upgrade(c, from, steps);
                                           }});
        EXPECT_THROW(await(db->select(QStringLiteral("SELECT 1"))), SqliteException);
        // The next statement tries again and fails the same way: nothing was half-written.
        EXPECT_THROW(await(db->select(QStringLiteral("SELECT 1"))), SqliteException);
        await(db->close());
    }
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-journal")));

    // The real steps now run from 21, which shows that the failed attempts don't block a later
    // upgrade.
    PosDatabase pos(Database::open(path()));
    EXPECT_EQ(userVersionOf(*pos.connection()), 26);
    EXPECT_EQ(await(pos.connection()->select(QStringLiteral("SELECT name FROM products")))[0].text(u"name"),
              QStringLiteral("Teh"));
}
