#pragma once

#include "data/db/engine/DatabaseException.h"

namespace varnoq {

// A failure reported by SQLite itself, with its (extended) result code and
// the statement that failed.
class SqliteException : public DatabaseException
{
public:
    SqliteException(int extendedCode, const QString& sqliteMessage, const QString& sql = {});

    // The primary result code (SQLITE_CONSTRAINT, SQLITE_BUSY, ...).
    int code() const { return _extendedCode & 0xff; }
    int extendedCode() const { return _extendedCode; }
    const QString& sqliteMessage() const { return _sqliteMessage; }
    const QString& sql() const { return _sql; }

private:
    int _extendedCode;
    QString _sqliteMessage;
    QString _sql;
};

} // namespace varnoq
