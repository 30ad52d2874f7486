/*
 * Builds the message of an SQLite failure from its result code, SQLite's own text and, when given,
 * the statement.
 */
#include "data/db/engine/SqliteException.h"

#include <sqlite3.h>

namespace varnoq {

namespace {
QString describe(int extendedCode, const QString& sqliteMessage, const QString& sql)
{
    QString text = QStringLiteral("SqliteException(%1): %2").arg(extendedCode).arg(sqliteMessage);
    if (const char* name = sqlite3_errstr(extendedCode))
        text += QStringLiteral(", %1").arg(QString::fromUtf8(name));
    if (!sql.isEmpty())
        text += QStringLiteral("\n  Causing statement: %1").arg(sql);
    return text;
}
} // namespace

// The base is built before the members, so describe() works on the arguments and must not read
// _sql or _sqliteMessage.
SqliteException::SqliteException(int extendedCode, const QString& sqliteMessage, const QString& sql)
    : DatabaseException(describe(extendedCode, sqliteMessage, sql)), _extendedCode(extendedCode),
      _sqliteMessage(sqliteMessage), _sql(sql)
{
}

} // namespace varnoq
