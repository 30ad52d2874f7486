// Statements on a plain SQLite connection, for the raw side of the write
// benchmarks: what the data-access objects are compared with.
#pragma once

#include <QByteArray>

#include <sqlite3.h>

namespace varnoq::bench {

inline void prepareRaw(sqlite3* db, sqlite3_stmt** stmt, const char* sql)
{
    sqlite3_prepare_v2(db, sql, -1, stmt, nullptr);
}

inline void bindRawText(sqlite3_stmt* stmt, int index, const QByteArray& text)
{
    sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Runs the statement once and makes it ready for the next bindings.
inline void stepAndReset(sqlite3_stmt* stmt)
{
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
}

} // namespace varnoq::bench
