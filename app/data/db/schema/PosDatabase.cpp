/*
 * Defines the store's tables and indexes and brings a file to the current schema by one of two
 * routes: a new file gets the whole entity list at once, an older one gets the upgrade steps above
 * its version. The constructor hands both routes to the database as one migration strategy, with a
 * third hook that prepares the connection. Both take their statements from the same table infos
 * and index entities, so a schema change is made there and given a step too.
 */
#include "data/db/schema/PosDatabase.h"

#include "data/db/engine/Connection.h"
#include "data/db/schema/CheckedSumSql.h"
#include "data/db/schema/NewerSchemaException.h"
#include "data/db/schema/SaleSearchIndex.h"

namespace varnoq {

namespace {

SchemaEntity tableEntity(const TableInfo& table)
{
    return {SchemaEntity::Kind::Table, table.name(), table.createStatement()};
}

// The name is stored beside the statement, not read from it, so a rename has to change both
// strings.
SchemaEntity indexEntity(const char* name, const char* statement)
{
    return {SchemaEntity::Kind::Index, QString::fromLatin1(name), QString::fromLatin1(statement)};
}

// Creates the table as its info describes it now, not as it stood at the step's version. It may
// thus already hold a column that a later step adds, which addColumn() then skips.
void create(Connection& c, const TableInfo& table)
{
    c.execute(table.createStatement());
}

void create(Connection& c, const SchemaEntity& entity)
{
    c.execute(entity.createStatement);
}

// Adds the column unless the table already has it: a file whose stored
// version was once written down (or a step that ran before) must not fail
// the upgrade on a column that is there.
void addColumn(Connection& c, const TableInfo& table, const char* column)
{
    const QString name = QString::fromLatin1(column);
    if (c.selectOne(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"), {table.name(), name}))
        return;
    c.execute(table.addColumnStatement(name));
}

} // namespace

PosDatabase::PosDatabase(std::shared_ptr<Database> connection) : _connection(std::move(connection))
{
    _connection->setMigration(migration());
}

// Built on first use and kept until the program ends, so the returned reference stays valid. The
// create list and step 22 share the entity, which gives new and upgraded files the same index.
const SchemaEntity& PosDatabase::productsSynced()
{
    static const auto e = indexEntity("products_synced", "CREATE INDEX products_synced ON products (synced)");
    return e;
}

const SchemaEntity& PosDatabase::salesCreatedAt()
{
    static const auto e = indexEntity("sales_created_at", "CREATE INDEX sales_created_at ON sales (created_at)");
    return e;
}

const SchemaEntity& PosDatabase::salesSynced()
{
    static const auto e = indexEntity("sales_synced", "CREATE INDEX sales_synced ON sales (synced)");
    return e;
}

const SchemaEntity& PosDatabase::opnameLinesProduct()
{
    static const auto e =
        indexEntity("opname_lines_product", "CREATE INDEX opname_lines_product ON opname_lines (product_id)");
    return e;
}

// With product_id first, the index finds one product's movements already in order of at.
const SchemaEntity& PosDatabase::stockMovementsProductAt()
{
    static const auto e = indexEntity("stock_movements_product_at",
                                      "CREATE INDEX stock_movements_product_at ON stock_movements (product_id, at)");
    return e;
}

const SchemaEntity& PosDatabase::stockMovementsSynced()
{
    static const auto e =
        indexEntity("stock_movements_synced", "CREATE INDEX stock_movements_synced ON stock_movements (synced)");
    return e;
}

// Made in step 23 rather than with the other indexes in step 22, because no earlier step creates
// price_changes.
const SchemaEntity& PosDatabase::priceChangesProductAt()
{
    static const auto e = indexEntity("price_changes_product_at",
                                      "CREATE INDEX price_changes_product_at ON price_changes (product_id, at)");
    return e;
}

const std::vector<SchemaEntity>& PosDatabase::allSchemaEntities()
{
    // Tables stand before indexes because createAll() runs the list in order and SQLite refuses an
    // index on a table that does not exist yet. An entity added only to an upgrade step would be
    // absent from new files.
    static const std::vector<SchemaEntity> all{
        tableEntity(MetaEntriesTable::info()),
        tableEntity(LocalNotesTable::info()),
        tableEntity(StoreProfilesTable::info()),
        tableEntity(CategoriesTable::info()),
        tableEntity(ProductsTable::info()),
        tableEntity(StaffMembersTable::info()),
        tableEntity(OwnerLocksTable::info()),
        tableEntity(SalesTable::info()),
        tableEntity(SaleItemsTable::info()),
        tableEntity(SaleVoidsTable::info()),
        tableEntity(IncomingReceiptsTable::info()),
        tableEntity(OpnameSessionsTable::info()),
        tableEntity(OpnameLinesTable::info()),
        tableEntity(StockMovementsTable::info()),
        tableEntity(PriceChangesTable::info()),
        productsSynced(),
        salesCreatedAt(),
        salesSynced(),
        opnameLinesProduct(),
        stockMovementsProductAt(),
        stockMovementsSynced(),
        priceChangesProductAt(),
    };
    return all;
}

void PosDatabase::createAll(Connection& connection)
{
    for (const auto& entity : allSchemaEntities())
        connection.execute(entity.createStatement);
}

// A step's number is the version it leads to, and it runs for files below that. Later steps lean
// on earlier ones, so the list stays in ascending order.
const std::vector<UpgradeStep>& PosDatabase::upgradeSteps()
{
    static const std::vector<UpgradeStep> steps{
        {7,
         [](Connection& c) {
             create(c, IncomingReceiptsTable::info());
             addColumn(c, StockMovementsTable::info(), "incoming_id");
         }},
        {8,
         [](Connection& c) {
             create(c, OpnameSessionsTable::info());
             create(c, OpnameLinesTable::info());
             addColumn(c, StockMovementsTable::info(), "opname_id");
         }},
        {9, [](Connection& c) { addColumn(c, ProductsTable::info(), "cost_price"); }},
        {10, [](Connection& c) { addColumn(c, SaleItemsTable::info(), "cost_price"); }},
        {11, [](Connection& c) { create(c, OwnerLocksTable::info()); }},
        {12, [](Connection& c) { addColumn(c, StoreProfilesTable::info(), "currency"); }},
        {13,
         [](Connection& c) {
             addColumn(c, StoreProfilesTable::info(), "tax_rate_bp");
             addColumn(c, SalesTable::info(), "tax_rate_bp");
             addColumn(c, SalesTable::info(), "tax_minor");
         }},
        {14,
         [](Connection& c) {
             addColumn(c, StoreProfilesTable::info(), "tax_inclusive");
             addColumn(c, SalesTable::info(), "tax_inclusive");
         }},
        {15, [](Connection& c) { addColumn(c, StoreProfilesTable::info(), "business_mode"); }},
        {16,
         [](Connection& c) {
             create(c, CategoriesTable::info());
             addColumn(c, ProductsTable::info(), "category_id");
             addColumn(c, ProductsTable::info(), "sold_out");
         }},
        {17,
         [](Connection& c) {
             addColumn(c, SalesTable::info(), "order_type");
             addColumn(c, SalesTable::info(), "table_label");
             addColumn(c, SalesTable::info(), "note");
         }},
        {18,
         [](Connection& c) {
             addColumn(c, SalesTable::info(), "queue_no");
             addColumn(c, SalesTable::info(), "queue_code");
         }},
        {19, [](Connection& c) { addColumn(c, ProductsTable::info(), "image_file"); }},
        {20,
         [](Connection& c) {
             addColumn(c, ProductsTable::info(), "image_key");
             addColumn(c, ProductsTable::info(), "image_uploaded");
         }},
        {21,
         [](Connection& c) {
             addColumn(c, ProductsTable::info(), "tracked");
             addColumn(c, StockMovementsTable::info(), "note");
             // Needs tracked from just above and business_mode from step 15. It marks products
             // with a stock movement, or every product if profile row 1 is 'retail'; without that
             // row the comparison is NULL and only movements count.
             c.execute(QStringLiteral(
                 "UPDATE products SET tracked = 1 WHERE id IN (SELECT product_id FROM stock_movements) OR "
                 "(SELECT business_mode FROM store_profile WHERE id = 1) = 'retail'"));
         }},
        {22,
         [](Connection& c) {
             create(c, LocalNotesTable::info());
             create(c, productsSynced());
             create(c, salesCreatedAt());
             create(c, salesSynced());
             // opname_lines comes from step 8, so a file from version 7 has the table by now.
             create(c, opnameLinesProduct());
             create(c, stockMovementsProductAt());
             create(c, stockMovementsSynced());
         }},
        {23,
         [](Connection& c) {
             create(c, PriceChangesTable::info());
             create(c, priceChangesProductAt());
         }},
        {24, [](Connection& c) { addColumn(c, StoreProfilesTable::info(), "logo_key"); }},
        {25, [](Connection& c) { addColumn(c, StoreProfilesTable::info(), "receipt_logo_key"); }},
        {26, [](Connection& c) { addColumn(c, StoreProfilesTable::info(), "qris"); }},
    };
    return steps;
}

void PosDatabase::upgrade(Connection& connection, int from, const std::vector<UpgradeStep>& steps)
{
    // A file of a newer version is never written down to this one: its
    // version and its tables stay as they are for the newer application.
    if (from > schemaVersion)
        throw NewerSchemaException(from, schemaVersion);
    // from stays the version the file started at: from 20, steps 21 to 26 run, while step 20 does
    // not, as 20 < 20 is false. An exception ends the loop before the later steps.
    for (const auto& step : steps) {
        if (from < step.below)
            step.apply(connection);
    }
}

MigrationStrategy PosDatabase::migration()
{
    // The target version given to the upgrade hook goes unused, since upgrade() compares with
    // schemaVersion itself.
    return MigrationStrategy{schemaVersion, [](Connection& c) { createAll(c); },
                             [](Connection& c, int from, int) { upgrade(c, from); },
                             [](Connection& c) {
                                 // SQLite keeps application-defined functions per connection, not
                                 // in the file, so creating or upgrading the schema cannot make
                                 // varnoq_sum available for later connections.
                                 CheckedSumSql::registerOn(c);
                                 SaleSearchIndex::open(c);
                             }};
}

} // namespace varnoq
