/*
 * Sets up "system.db" and the migration that fills it. open() passes a lazily opened connection to
 * the constructor, which installs the migration before returning the object. The folder is created
 * and the path worked out only when the connection runs its callback.
 */
#include "data/db/schema/SystemDatabase.h"

#include "data/db/engine/Connection.h"
#include "data/db/engine/DatabaseException.h"

#include <QDir>
#include <QStandardPaths>

namespace varnoq {

SystemDatabase::SystemDatabase(std::shared_ptr<Database> connection) : _connection(std::move(connection))
{
    _connection->setMigration(migration());
}

SystemDatabase SystemDatabase::open()
{
    return SystemDatabase(openSystemExecutor());
}

QString SystemDatabase::applicationSupportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::shared_ptr<Database> SystemDatabase::openSystemExecutor()
{
    return Database::openLazily([] {
        const QString folder = applicationSupportFolder();
        // mkpath() also succeeds when the folder is already there, so only an empty location or a
        // failed creation throws.
        if (folder.isEmpty() || !QDir().mkpath(folder))
            throw DatabaseException(QStringLiteral("No application-support folder: %1").arg(folder));
        return QDir(folder).filePath(QStringLiteral("system.db"));
    });
}

const std::vector<SchemaEntity>& SystemDatabase::allSchemaEntities()
{
    static const std::vector<SchemaEntity> all{
        {SchemaEntity::Kind::Table, SystemEntriesTable::info().name(), SystemEntriesTable::createStatement()},
        {SchemaEntity::Kind::Table, StoreRegistryTable::info().name(), StoreRegistryTable::createStatement()},
    };
    return all;
}

MigrationStrategy SystemDatabase::migration()
{
    return MigrationStrategy{schemaVersion,
                             [](Connection& c) {
                                 // Creation follows the list, so a table added to
                                 // allSchemaEntities() is created here too.
                                 for (const auto& entity : allSchemaEntities())
                                     c.execute(entity.createStatement);
                             },
                             {}};
}

} // namespace varnoq
