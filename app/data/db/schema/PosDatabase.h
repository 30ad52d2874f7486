#pragma once

#include "data/db/engine/Database.h"
#include "data/db/engine/MigrationStrategy.h"
#include "data/db/schema/CategoriesTable.h"
#include "data/db/schema/IncomingReceiptsTable.h"
#include "data/db/schema/LocalNotesTable.h"
#include "data/db/schema/MetaEntriesTable.h"
#include "data/db/schema/OpnameLinesTable.h"
#include "data/db/schema/OpnameSessionsTable.h"
#include "data/db/schema/OwnerLocksTable.h"
#include "data/db/schema/PriceChangesTable.h"
#include "data/db/schema/ProductsTable.h"
#include "data/db/schema/SaleItemsTable.h"
#include "data/db/schema/SaleVoidsTable.h"
#include "data/db/schema/SalesTable.h"
#include "data/db/schema/SchemaEntity.h"
#include "data/db/schema/StaffMembersTable.h"
#include "data/db/schema/StockMovementsTable.h"
#include "data/db/schema/StoreProfilesTable.h"
#include "data/db/schema/UpgradeStep.h"

#include <memory>
#include <vector>

namespace varnoq {

// The schema of one store database file: its 15 tables and 7 indexes,
// schema version 26 and the upgrade from every older version; at every open
// the sales search index is attached from its companion file (see
// SaleSearchIndex), which adds nothing to the store file. Built from a
// query-layer connection to the file; nothing touches the file until the
// first statement, which creates or upgrades it first.
//
//   PosDatabase pos(Database::open(path));
//   pos.transaction([sales = pos.sales()](Connection& c) { c.insert(sales, ...); });
class PosDatabase
{
public:
    static constexpr int schemaVersion = 26;

    explicit PosDatabase(std::shared_ptr<Database> connection);

    const std::shared_ptr<Database>& connection() const { return _connection; }

    // Work on the database's worker (see Database).
    template <class F>
    auto run(F fn) const
    {
        return _connection->run(std::move(fn));
    }
    template <class F>
    auto transaction(F fn) const
    {
        return _connection->transaction(std::move(fn));
    }
    template <class State, class R>
    QFuture<R> readInSlices(QSet<QString> reads, std::function<State()> make,
                            std::function<std::optional<R>(State&, Connection&, const std::function<bool()>&)> step) const
    {
        return _connection->readInSlices<State, R>(std::move(reads), std::move(make), std::move(step));
    }
    template <class T>
    std::unique_ptr<LiveQuery<T>> watch(const QString& sql, const SqlParams& params,
                                        std::function<T(const SqlRows&)> map) const
    {
        return _connection->watch<T>(sql, params, std::move(map));
    }
    template <class T>
    std::unique_ptr<LiveQuery<T>> watchSource(std::shared_ptr<LiveSource> source) const
    {
        return _connection->watchSource<T>(std::move(source));
    }
    QFuture<void> close() const { return _connection->close(); }

    const MetaEntriesTable& metaEntries() const { return _metaEntries; }
    const LocalNotesTable& localNotes() const { return _localNotes; }
    const StoreProfilesTable& storeProfiles() const { return _storeProfiles; }
    const CategoriesTable& categories() const { return _categories; }
    const ProductsTable& products() const { return _products; }
    const StaffMembersTable& staffMembers() const { return _staffMembers; }
    const OwnerLocksTable& ownerLocks() const { return _ownerLocks; }
    const SalesTable& sales() const { return _sales; }
    const SaleItemsTable& saleItems() const { return _saleItems; }
    const SaleVoidsTable& saleVoids() const { return _saleVoids; }
    const IncomingReceiptsTable& incomingReceipts() const { return _incomingReceipts; }
    const OpnameSessionsTable& opnameSessions() const { return _opnameSessions; }
    const OpnameLinesTable& opnameLines() const { return _opnameLines; }
    const StockMovementsTable& stockMovements() const { return _stockMovements; }
    const PriceChangesTable& priceChanges() const { return _priceChanges; }

    static const SchemaEntity& productsSynced();
    static const SchemaEntity& salesCreatedAt();
    static const SchemaEntity& salesSynced();
    static const SchemaEntity& opnameLinesProduct();
    static const SchemaEntity& stockMovementsProductAt();
    static const SchemaEntity& stockMovementsSynced();
    static const SchemaEntity& priceChangesProductAt();

    // The 15 tables, then the 7 indexes, in creation order.
    static const std::vector<SchemaEntity>& allSchemaEntities();

    // Creation of a new file, the upgrade steps and the search index's
    // companion, for the query layer.
    static MigrationStrategy migration();
    static void createAll(Connection& connection);
    static const std::vector<UpgradeStep>& upgradeSteps();
    // Runs, in ascending order, every step whose bound is above `from`; a
    // step adds a column only when the table lacks it. A `from` above
    // schemaVersion (a file of a newer application) throws
    // NewerSchemaException and changes nothing.
    static void upgrade(Connection& connection, int from, const std::vector<UpgradeStep>& steps = upgradeSteps());

private:
    std::shared_ptr<Database> _connection;
    MetaEntriesTable _metaEntries;
    LocalNotesTable _localNotes;
    StoreProfilesTable _storeProfiles;
    CategoriesTable _categories;
    ProductsTable _products;
    StaffMembersTable _staffMembers;
    OwnerLocksTable _ownerLocks;
    SalesTable _sales;
    SaleItemsTable _saleItems;
    SaleVoidsTable _saleVoids;
    IncomingReceiptsTable _incomingReceipts;
    OpnameSessionsTable _opnameSessions;
    OpnameLinesTable _opnameLines;
    StockMovementsTable _stockMovements;
    PriceChangesTable _priceChanges;
};

} // namespace varnoq
