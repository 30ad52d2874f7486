/*
 * Tests the store tables through an in-memory PosDatabase: what a companion object writes, what
 * the schema fills in and what map() reads back. Bad writes are stopped in two places: the check
 * of required fields throws InvalidDataException, and SQLite's own constraints surface as
 * SqliteException. The tests tell the two apart by exception type. Statements run in callbacks
 * handed to the connection, and await() blocks until they are done, so a callback may capture the
 * fixture by reference.
 */
#include "SchemaTestSupport.h"

#include "data/db/engine/InvalidDataException.h"
#include "data/db/engine/SqliteException.h"
#include "data/db/schema/PosDatabase.h"

#include <QSet>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace varnoq;
using namespace varnoq::test;

namespace {

class StoreTablesTest : public ::testing::Test
{
protected:
    StoreTablesTest() : _pos(Database::open(QStringLiteral(":memory:"))) {}

    // Inserts a record and maps the stored row within one transaction. The where text becomes part
    // of the statement, while its values are bound from params. It has to match the new row,
    // because the result of selectOne() is dereferenced at once.
    template <class Table, class Companion>
    auto insertAndRead(const Table& table, const Companion& record, const QString& where, const SqlParams& params)
    {
        return await(_pos.transaction([table, record, where, params](Connection& c) {
            c.insert(table, record);
            return table.map(*c.selectOne(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table.aliasedName(), where), params));
        }));
    }

    // Returns the failures of a refused insert, or an empty list when the insert went through.
    // Other exceptions, such as SqliteException, pass on and fail the test.
    template <class Table, class Companion>
    std::vector<IntegrityFailure> insertFailures(const Table& table, const Companion& record)
    {
        try {
            await(_pos.run([table, record](Connection& c) { c.insert(table, record); }));
        } catch (const InvalidDataException& e) {
            return e.failures();
        }
        return {};
    }

    PosDatabase _pos;
};

// Keeps the order of the failures, so tests can check that too. The names are field names such as
// staffName, not SQL names such as staff_name.
QStringList fieldsOf(const std::vector<IntegrityFailure>& failures)
{
    QStringList out;
    for (const auto& f : failures)
        out << f.field;
    return out;
}

} // namespace

TEST_F(StoreTablesTest, SaleWithOnlyRequiredFieldsReadsTheDefaults)
{
    const auto sale = insertAndRead(_pos.sales(),
                                    SalesCompanion::insert("s1", "2024-05-01T03:00:00.000Z", 15000, "cash", 20000, "Ani"),
                                    "id = ?", {"s1"});
    EXPECT_EQ(sale.discount, 0);
    EXPECT_EQ(sale.orderType, QStringLiteral("dine_in"));
    EXPECT_EQ(sale.taxRateBp, 0);
    EXPECT_TRUE(sale.taxInclusive);
    EXPECT_EQ(sale.taxMinor, 0);
    EXPECT_FALSE(sale.synced);
    EXPECT_EQ(sale.queueNo, std::nullopt);
    EXPECT_EQ(sale.queueCode, std::nullopt);
    EXPECT_EQ(sale.tableLabel, std::nullopt);
    EXPECT_EQ(sale.note, std::nullopt);
    EXPECT_EQ(sale.staffId, std::nullopt);
}

TEST_F(StoreTablesTest, ProductCategoryAndStaffDefaults)
{
    const auto product = insertAndRead(_pos.products(), ProductsCompanion::insert("p1", "Kopi", 12000, "h"), "id = ?", {"p1"});
    // The values are positional, so a field put into the middle of the row type shifts them. After
    // the price come four empty optionals, then four flags of which the first and the last default
    // to true.
    EXPECT_EQ(product, (ProductRow{"p1", "Kopi", std::nullopt, 12000, std::nullopt, std::nullopt, std::nullopt,
                                   std::nullopt, true, false, false, true, "h", false}));
    const auto category = insertAndRead(_pos.categories(), CategoriesCompanion::insert("c1", "Minuman", "h"), "id = ?", {"c1"});
    EXPECT_EQ(category.sortOrder, 0);
    EXPECT_TRUE(category.active);
    EXPECT_FALSE(category.synced);
    const auto staff = insertAndRead(_pos.staffMembers(), StaffMembersCompanion::insert("st", "Budi", "h"), "id = ?", {"st"});
    EXPECT_TRUE(staff.active);
    EXPECT_EQ(staff.pinVerifier, std::nullopt);
    const auto movement = insertAndRead(
        _pos.stockMovements(), StockMovementsCompanion::insert("m1", "p1", -2, "sale", "2024-05-01T03:00:00.000Z"),
        "id = ?", {"m1"});
    EXPECT_EQ(movement.saleId, std::nullopt);
    EXPECT_EQ(movement.incomingId, std::nullopt);
    EXPECT_EQ(movement.opnameId, std::nullopt);
    EXPECT_EQ(movement.note, std::nullopt);
    EXPECT_FALSE(movement.synced);
}

TEST_F(StoreTablesTest, StoreProfileWithoutIdGetsTheRowIdAndHasNoRowidField)
{
    // The companion has no id. SQLite treats an integer primary key as the rowid, so the first row
    // of the empty table gets 1.
    const auto profile = insertAndRead(_pos.storeProfiles(), StoreProfilesCompanion::insert("", "h"), "rowid = 1", {});
    EXPECT_EQ(profile.id, 1);
    EXPECT_EQ(profile.currency, QStringLiteral("IDR"));
    // A companion ends with a rowid field only where the rowid isn't already the key: staff has a
    // text id, the other two an integer one.
    EXPECT_TRUE(StoreProfilesCompanion().toString().endsWith(QStringLiteral("synced: Value.absent())")));
    EXPECT_TRUE(OwnerLocksCompanion().toString().endsWith(QStringLiteral("synced: Value.absent())")));
    EXPECT_TRUE(StaffMembersCompanion().toString().endsWith(QStringLiteral("rowid: Value.absent())")));
}

TEST_F(StoreTablesTest, IntegrityCheckNamesEveryFailingField)
{
    struct Case
    {
        const char* name;
        std::vector<IntegrityFailure> failures;
        QStringList expected;
    };
    // A default-constructed Field is absent, whereas Field::null() is present and holds a null. A
    // required column is refused in both cases.
    auto sale = SalesCompanion::insert("s", "t", 1, "cash", 1, "x").withStaffName(Field<QString>());
    auto owner = OwnerLocksCompanion().withOwnerName(QStringLiteral("Owner")).withHlc(QStringLiteral("h"));
    auto movement = StockMovementsCompanion::insert("m", "p", 1, "x", "t").withReason(Field<QString>());
    auto nullName = ProductsCompanion::insert("p", "n", 1, "h").withName(Field<QString>::null());
    // The inserts run while this array is built. The owner lock also lacks its id, but an integer
    // key may be left out. The empty sale item reports its required fields all at once in column
    // order, without costPrice, which is nullable.
    const Case cases[] = {
        {"sale without staff name", insertFailures(_pos.sales(), sale), {"staffName"}},
        {"owner lock without verifier", insertFailures(_pos.ownerLocks(), owner), {"pinVerifier"}},
        {"movement without reason", insertFailures(_pos.stockMovements(), movement), {"reason"}},
        {"product with null name", insertFailures(_pos.products(), nullName), {"name"}},
        {"empty sale item", insertFailures(_pos.saleItems(), SaleItemsCompanion()),
         {"saleId", "lineNo", "productId", "name", "price", "quantity"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldsOf(c.failures), c.expected) << c.name;
    const auto count = await(_pos.connection()->select(QStringLiteral("SELECT count(*) AS n FROM sales")));
    EXPECT_EQ(count[0].integer(u"n"), 0);
}

TEST_F(StoreTablesTest, UpdateChecksOnlyPresentFields)
{
    await(_pos.run([t = _pos.products()](Connection& c) { c.insert(t, ProductsCompanion::insert("p", "Teh", 3000, "h")); }));
    // Name and hlc are absent here, which an insert would refuse; an update leaves absent fields
    // as they are stored.
    const int changed = await(_pos.run([t = _pos.products()](Connection& c) {
        return c.update(t, ProductsCompanion().withPrice(qint64(3500)).withSoldOut(true), QStringLiteral("id = ?"), {"p"});
    }));
    EXPECT_EQ(changed, 1);
    // A null is not the same as an absent field: it asks for the price to be cleared, so the
    // required column refuses it and 3500 stays.
    EXPECT_THROW(await(_pos.run([t = _pos.products()](Connection& c) {
                     c.update(t, ProductsCompanion().withPrice(Field<qint64>::null()), QStringLiteral("id = ?"), {"p"});
                 })),
                 InvalidDataException);
    const auto row = await(_pos.connection()->select(QStringLiteral("SELECT price, sold_out, name FROM products")));
    EXPECT_EQ(row[0].integer(u"price"), 3500);
    EXPECT_TRUE(row[0].boolean(u"sold_out"));
}

TEST_F(StoreTablesTest, PrimaryKeysAndBooleanChecksAreEnforced)
{
    await(_pos.run([&](Connection& c) {
        c.insert(_pos.saleVoids(), SaleVoidsCompanion::insert("void:s", "s", "salah", "t"));
        c.insert(_pos.opnameLines(), OpnameLinesCompanion::insert("o", "p", 0, 3, 1));
        c.insert(_pos.metaEntries(), MetaEntriesCompanion::insert("onboarded", "1"));
    }));
    // The opname line repeats only "o" and "p" while its three numbers differ, so those two values
    // are enough to clash. The last write is raw SQL because it needs tracked to be 2, which a
    // boolean field can't carry and the column's check refuses.
    const std::function<void(Connection&)> refused[] = {
        [&](Connection& c) { c.insert(_pos.saleVoids(), SaleVoidsCompanion::insert("void:s", "s", "lagi", "t")); },
        [&](Connection& c) { c.insert(_pos.opnameLines(), OpnameLinesCompanion::insert("o", "p", 1, 4, 2)); },
        [&](Connection& c) { c.insert(_pos.metaEntries(), MetaEntriesCompanion::insert("onboarded", "0")); },
        [](Connection& c) { c.execute(QStringLiteral("INSERT INTO products (id, name, price, hlc, tracked) VALUES ('p', 'x', 1, 'h', 2)")); },
    };
    for (const auto& write : refused) {
        try {
            await(_pos.run(write));
            ADD_FAILURE() << "write was accepted";
        } catch (const SqliteException& e) {
            // This is SQLite's primary result code, which key and check violations share; an
            // extended code would not compare equal.
            EXPECT_EQ(e.code(), SQLITE_CONSTRAINT);
        }
    }
    // Insert-or-ignore keeps the stored row; an upsert replaces the given columns.
    await(_pos.run([&](Connection& c) {
        // Both reason and synced differ from the stored row, so the checks below would catch a
        // partial overwrite as well.
        c.insert(_pos.saleVoids(), SaleVoidsCompanion::insert("void:s", "s", "lagi", "t").withSynced(true),
                 InsertMode::InsertOrIgnore);
    }));
    const auto kept = await(_pos.connection()->select(QStringLiteral("SELECT reason, synced FROM sale_voids")));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].text(u"reason"), QStringLiteral("salah"));
    EXPECT_FALSE(kept[0].boolean(u"synced"));
    await(_pos.run([&](Connection& c) {
        c.insert(_pos.metaEntries(), MetaEntriesCompanion::insert("onboarded", "0"), InsertMode::Upsert);
    }));
    EXPECT_EQ(await(_pos.connection()->select(QStringLiteral("SELECT value FROM meta_entries")))[0].text(u"value"),
              QStringLiteral("0"));
}

TEST_F(StoreTablesTest, RowRecordJsonTextEqualityAndHash)
{
    const SaleVoidRow row{"void:s1", "s1", "Salah input", "2024-05-01T03:00:00.000Z", false};
    EXPECT_EQ(row.toString(),
              QStringLiteral("SaleVoidRow(id: void:s1, saleId: s1, reason: Salah input, at: 2024-05-01T03:00:00.000Z, synced: false)"));
    EXPECT_EQ(row.toJson().dump(),
              R"({"id":"void:s1","saleId":"s1","reason":"Salah input","at":"2024-05-01T03:00:00.000Z","synced":false})");

    const SaleItemRow item{"s1", 0, "custom:x", "Es teh", 5000, std::nullopt, 2};
    // Keys are the field names in field order. An empty optional is written as null and keeps its
    // key.
    EXPECT_EQ(item.toJson().dump(),
              R"({"saleId":"s1","lineNo":0,"productId":"custom:x","name":"Es teh","price":5000,"costPrice":null,"quantity":2})");
    EXPECT_EQ(item.toString(),
              QStringLiteral("SaleItemRow(saleId: s1, lineNo: 0, productId: custom:x, name: Es teh, price: 5000, costPrice: null, quantity: 2)"));

    // withSynced() returns a changed copy and leaves row as it was, which the next lines rely on.
    const auto changed = row.withSynced(true);
    EXPECT_NE(changed, row);
    EXPECT_EQ(changed.withSynced(false), row);
    EXPECT_EQ(qHash(changed.withSynced(false)), qHash(row));
    // Three rows go in, but the first and the third are equal and hash alike, so two remain.
    QSet<SaleVoidRow> set{row, changed, row.withSynced(false)};
    EXPECT_EQ(set.size(), 2);

    EXPECT_EQ(SaleVoidsCompanion::insert("void:s1", "s1", "x", "t").withSynced(Field<bool>()).toString(),
              QStringLiteral("SaleVoidsCompanion(id: Value(void:s1), saleId: Value(s1), reason: Value(x), at: Value(t), "
                             "synced: Value.absent(), rowid: Value.absent())"));
}

TEST_F(StoreTablesTest, ColumnMapHoldsPresentFieldsInColumnOrder)
{
    // The empty optional counts as a present null, so cost_price is listed at index 5 with a null
    // value. An absent field would leave its column out.
    const auto columns = SaleItemsCompanion::insert("s", 1, "p", "n", 100, 2)
                             .withCostPrice(std::optional<qint64>())
                             .toColumns();
    QStringList names;
    for (const auto& [name, value] : columns)
        names << name;
    EXPECT_EQ(names, (QStringList{"sale_id", "line_no", "product_id", "name", "price", "cost_price", "quantity"}));
    EXPECT_TRUE(columns[5].second.isNull());
    EXPECT_THROW(ProductsCompanion().withName(Field<QString>::null()).toColumns(), InvalidDataException);
}

TEST_F(StoreTablesTest, MapReadsPrefixedColumnsAndRefusesNullInRequiredColumn)
{
    await(_pos.run([&](Connection& c) {
        c.insert(_pos.products(), ProductsCompanion::insert("p", "Teh", 3000, "h").withBarcode(QStringLiteral("899")));
        c.insert(_pos.stockMovements(), StockMovementsCompanion::insert("m", "p", 4, "opening", "t"));
    }));
    const auto product = await(_pos.run([t = _pos.products()](Connection& c) {
        // The dot is part of each quoted alias. Both tables have id and synced columns, so the
        // prefix keeps the product's apart, and map() with "p" reads "p.id", "p.name" and so on.
        // The sum isn't part of the product and is read from the row directly: one movement of 4
        // gives 4.
        const auto row = c.selectOne(QStringLiteral(
            "SELECT p.id AS \"p.id\", p.name AS \"p.name\", p.barcode AS \"p.barcode\", p.price AS \"p.price\", "
            "p.cost_price AS \"p.cost_price\", p.category_id AS \"p.category_id\", p.image_file AS \"p.image_file\", "
            "p.image_key AS \"p.image_key\", p.image_uploaded AS \"p.image_uploaded\", p.tracked AS \"p.tracked\", "
            "p.sold_out AS \"p.sold_out\", p.active AS \"p.active\", p.hlc AS \"p.hlc\", p.synced AS \"p.synced\", "
            "sum(m.quantity) AS stock FROM products p JOIN stock_movements m ON m.product_id = p.id GROUP BY p.id"));
        return std::make_pair(t.map(*row, QStringLiteral("p")), row->integer(u"stock"));
    }));
    EXPECT_EQ(product.first.barcode, QStringLiteral("899"));
    EXPECT_EQ(product.second, 4);
    // Apart from staff_name, null stands only in nullable columns, so the exception comes from
    // staff_name alone. EXPECT_THROW also accepts a class derived from DatabaseException.
    EXPECT_THROW(await(_pos.run([t = _pos.sales()](Connection& c) {
                     return t.map(*c.selectOne(QStringLiteral(
                         "SELECT 'id' AS id, 't' AS created_at, 1 AS total, 0 AS discount, 'cash' AS method, 1 AS paid, "
                         "NULL AS queue_no, NULL AS queue_code, 'dine_in' AS order_type, NULL AS table_label, NULL AS "
                         "note, 0 AS tax_rate_bp, 1 AS tax_inclusive, 0 AS tax_minor, NULL AS staff_id, NULL AS "
                         "staff_name, 0 AS synced")));
                 })),
                 DatabaseException);
}

TEST_F(StoreTablesTest, ExcludedAliasServesUpserts)
{
    // SQLite uses the name excluded, inside ON CONFLICT DO UPDATE, for the row that could not be
    // inserted. alias() returns a separate table object under that name and leaves the original's
    // name alone; both share one TableInfo, so the addresses are equal.
    const ProductsTable excluded = _pos.products().alias(QStringLiteral("excluded"));
    EXPECT_EQ(excluded.aliasedName(), QStringLiteral("excluded"));
    EXPECT_EQ(_pos.products().aliasedName(), QStringLiteral("products"));
    EXPECT_EQ(&excluded.info(), &ProductsTable::info());
}
