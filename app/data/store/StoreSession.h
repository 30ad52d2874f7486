#pragma once

#include "data/db/schema/PosDatabase.h"

#include <QString>

namespace varnoq {

// An opened store: its registry id (which also names its file "store-" +
// id + ".db"), this device's till reference and the open store database on
// its own worker. Immutable. The session owns the database connection:
// whoever replaces the session closes the old session's database first.
class StoreSession
{
public:
    StoreSession(QString id, QString tillRef, PosDatabase database)
        : _id(std::move(id)), _tillRef(std::move(tillRef)), _database(std::move(database))
    {
    }

    const QString& id() const { return _id; }
    const QString& tillRef() const { return _tillRef; }
    const PosDatabase& database() const { return _database; }

private:
    QString _id;
    QString _tillRef;
    PosDatabase _database;
};

} // namespace varnoq
