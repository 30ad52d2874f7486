// Statements on a plain SQLite connection, for the raw side of the write
// benchmarks: what the data-access objects are compared with.
#pragma once

#include <QByteArray>

#include <sqlite3.h>

namespace varnoq::bench {

// What every store connection is opened with (DatabaseWorker::ensureOpen),
// for a raw side that compares like with like: reads through a memory map
// of the file, and plans kept whatever the bound values (a `LIKE ?`
// statement is not compiled again per pattern). Keep the two in step.
// SQLite's process-wide settings (page caches without an advance block of
// pages, set by the storage engine before SQLite's first use) hold for the
// raw connections as for the store's.
inline void useStoreSettings(sqlite3* db)
{
    sqlite3_exec(db, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_QPSG, 1, nullptr);
}

// Prepared as the store's statements are: kept for many runs.
inline int prepareRaw(sqlite3* db, sqlite3_stmt** stmt, const char* sql, int bytes = -1)
{
    return sqlite3_prepare_v3(db, sql, bytes, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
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
