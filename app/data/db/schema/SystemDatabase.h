#pragma once

#include "data/db/engine/Database.h"
#include "data/db/engine/MigrationStrategy.h"
#include "data/db/schema/SchemaEntity.h"
#include "data/db/schema/StoreRegistryTable.h"
#include "data/db/schema/SystemEntriesTable.h"

#include <memory>
#include <vector>

namespace varnoq {

// The schema of the device's one "system.db": the tables system_entries
// and store_registry, schema version 1, no upgrade (a file at any other
// version than 0 or 1 fails its first statement).
class SystemDatabase
{
public:
    static constexpr int schemaVersion = 1;

    explicit SystemDatabase(std::shared_ptr<Database> connection);

    // The system database over "system.db" in the per-user application-support
    // folder, opened lazily by openSystemExecutor(): returns at once.
    static SystemDatabase open();
    // A worker connection on "system.db"; the folder is looked up (and made)
    // at the first statement.
    static std::shared_ptr<Database> openSystemExecutor();
    // The per-user application-support folder that holds every database file.
    static QString applicationSupportFolder();

    const std::shared_ptr<Database>& connection() const { return _connection; }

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
    template <class T>
    std::unique_ptr<LiveQuery<T>> watch(const QString& sql, const SqlParams& params,
                                        std::function<T(const SqlRows&)> map) const
    {
        return _connection->watch<T>(sql, params, std::move(map));
    }

    const SystemEntriesTable& systemEntries() const { return _systemEntries; }
    const StoreRegistryTable& storeRegistry() const { return _storeRegistry; }

    static const std::vector<SchemaEntity>& allSchemaEntities();
    static MigrationStrategy migration();

private:
    std::shared_ptr<Database> _connection;
    SystemEntriesTable _systemEntries;
    StoreRegistryTable _storeRegistry;
};

} // namespace varnoq
