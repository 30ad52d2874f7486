/*
 * Holds the demo database and signals when a different one is published or cleared.
 */
#include "data/demo/DemoDatabaseProvider.h"

namespace varnoq {

DemoDatabaseProvider::DemoDatabaseProvider(QObject* parent) : QObject(parent) {}

void DemoDatabaseProvider::setDemoDatabase(std::optional<PosDatabase> database)
{
    // Two databases count as the same when they share a connection; two empty values do too, so
    // clearing twice emits nothing.
    const bool same = database.has_value() == _demoDatabase.has_value() &&
                      (!database || database->connection() == _demoDatabase->connection());
    if (same)
        return;
    _demoDatabase = std::move(database);
    emit demoDatabaseChanged();
}

} // namespace varnoq
