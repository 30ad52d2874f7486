#pragma once

#include "data/db/engine/Database.h"

#include <QFuture>

namespace varnoq::test {

// Waits for a query-layer future (tests only) and returns its value.
template <class T>
T await(QFuture<T> future)
{
    future.waitForFinished();
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// type, name and sql of every entry of sqlite_master that SQLite did not make itself, in creation order.
inline SqlRows schemaOf(Database& db)
{
    return await(db.select(QStringLiteral(
        "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid")));
}

inline int userVersionOf(Database& db)
{
    return await(db.run([](Connection& c) { return c.userVersion(); }));
}

} // namespace varnoq::test
