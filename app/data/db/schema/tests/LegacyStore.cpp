/*
 * Rebuilds an old store schema by filtering the current one. Two lookups give the version at which
 * a table or column arrived; createLegacyStore() walks the current tables in a fixed order, leaves
 * out what is newer than the asked version, then adds indexes and writes the version. The
 * definitions are the current ones, so a change to an existing column shows in old files too.
 */
#include "LegacyStore.h"

#include "data/db/schema/PosDatabase.h"

#include <QHash>

namespace varnoq::test {

namespace {

// When each table and column came, as the upgrade table lists it.
const QHash<QString, int>& tableSince()
{
    // A table missing from this list counts as version 0 and is created at any version, so a new
    // table needs an entry here.
    static const QHash<QString, int> since{
        {"incoming_receipts", 7}, {"opname_sessions", 8}, {"opname_lines", 8}, {"owner_locks", 11},
        {"categories", 16},       {"local_notes", 22},    {"price_changes", 23},
    };
    return since;
}

const QHash<QString, int>& columnSince()
{
    static const QHash<QString, int> since{
        {"stock_movements.incoming_id", 7},   {"stock_movements.opname_id", 8},  {"stock_movements.note", 21},
        {"products.cost_price", 9},           {"products.category_id", 16},      {"products.sold_out", 16},
        {"products.image_file", 19},          {"products.image_key", 20},        {"products.image_uploaded", 20},
        {"products.tracked", 21},             {"sale_items.cost_price", 10},     {"store_profile.currency", 12},
        {"store_profile.tax_rate_bp", 13},    {"store_profile.tax_inclusive", 14}, {"store_profile.business_mode", 15},
        {"store_profile.logo_key", 24},       {"store_profile.receipt_logo_key", 25}, {"store_profile.qris", 26},
        {"sales.tax_rate_bp", 13},            {"sales.tax_minor", 13},           {"sales.tax_inclusive", 14},
        {"sales.order_type", 17},             {"sales.table_label", 17},         {"sales.note", 17},
        {"sales.queue_no", 18},               {"sales.queue_code", 18},
    };
    return since;
}

const std::vector<const TableInfo*>& storeTables()
{
    // Creation order becomes the row order of sqlite_master. At version 21 stock_movements is the
    // last table made, and the test that upgrades from 21 relies on that to find what was added.
    static const std::vector<const TableInfo*> tables{
        &MetaEntriesTable::info(),    &LocalNotesTable::info(),       &StoreProfilesTable::info(),
        &CategoriesTable::info(),     &ProductsTable::info(),         &StaffMembersTable::info(),
        &OwnerLocksTable::info(),     &SalesTable::info(),            &SaleItemsTable::info(),
        &SaleVoidsTable::info(),      &IncomingReceiptsTable::info(), &OpnameSessionsTable::info(),
        &OpnameLinesTable::info(),    &StockMovementsTable::info(),   &PriceChangesTable::info(),
    };
    return tables;
}

} // namespace

void createLegacyStore(Connection& connection, int version)
{
    for (const TableInfo* table : storeTables()) {
        if (tableSince().value(table->name(), 0) > version)
            continue;
        std::vector<ColumnInfo> columns;
        for (const auto& column : table->columns()) {
            // At version 11 store_profile.currency (12) is left out, while store_profile.name has
            // no entry, gets 0 and stays.
            if (columnSince().value(table->name() + QLatin1Char('.') + column.sqlName, 0) <= version)
                columns.push_back(column);
        }
        connection.execute(TableInfo(table->name(), columns, table->primaryKey()).createStatement());
    }
    if (version >= 22) {
        for (const auto* index : {&PosDatabase::productsSynced(), &PosDatabase::salesCreatedAt(),
                                  &PosDatabase::salesSynced(), &PosDatabase::opnameLinesProduct(),
                                  &PosDatabase::stockMovementsProductAt(), &PosDatabase::stockMovementsSynced()})
            connection.execute(index->createStatement);
    }
    // The table price_changes itself arrives at 23, so its index can't be made earlier.
    if (version >= 23)
        connection.execute(PosDatabase::priceChangesProductAt().createStatement);
    connection.setUserVersion(version);
}

} // namespace varnoq::test
