#pragma once

#include <QString>
#include <QStringList>

#include <sqlite3.h>

namespace varnoq {

// A plain SQLite handle on a file, outside the query layer, for checking
// and copying backup databases. Closed on destruction. Failures throw
// std::runtime_error with SQLite's message.
class RawSqlite
{
public:
    // Opens the file read-only; it is never created.
    explicit RawSqlite(const QString& path);
    ~RawSqlite();
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    // The first column of every row of a statement, as text; the values are
    // bound to its parameters in order.
    QStringList column(const char* sql, const QStringList& values = {}) const;

private:
    sqlite3* _db = nullptr;
};

} // namespace varnoq
