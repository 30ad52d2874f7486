/*
 * Wraps one sqlite3_stmt from compiling to finalizing. While the constructor prepares the text,
 * the connection's authorizer reaches this object through the slot and noteAccess() collects the
 * tables touched. A run then goes bind(), step() until it returns false, and reset() before the
 * next bind(). Rows are read between steps, either whole through row() or column by column. SQLite
 * failures become SqliteException with the statement's text attached.
 */
#include "data/db/engine/Statement.h"

#include "data/db/engine/DatabaseException.h"
#include "data/db/engine/SqliteException.h"

#include <sqlite3.h>

namespace varnoq {

namespace {
// Lower-cased because SQLite table names ignore case: Items and items must give one entry. Whoever
// looks names up in the sets has to use lower case too.
QString tableName(const char* name)
{
    return QString::fromUtf8(name).toLower();
}

// A missing name counts as internal, so callers can pass the authorizer's arguments on without a
// null check of their own. SQLite keeps the sqlite_ prefix for its own tables, such as the schema
// table that a CREATE TABLE writes to.
bool isInternal(const char* name)
{
    return !name || qstrnicmp(name, "sqlite_", 7) == 0;
}
} // namespace

Statement::Statement(sqlite3* db, const QString& sql, Statement*& authorizerSlot) : _db(db), _sql(sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    // Set only around the prepare call, since the authorizer runs inside it. Clearing it before
    // the result is checked keeps the slot from pointing at an object whose constructor then
    // throws.
    authorizerSlot = this;
    const int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &_stmt, &tail);
    authorizerSlot = nullptr;
    if (rc != SQLITE_OK) {
        // The message is copied out at once, as the text belongs to the connection and later
        // SQLite calls may overwrite it.
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(_stmt);
        _stmt = nullptr;
        throw SqliteException(sqlite3_extended_errcode(db), message, sql);
    }
    // Blank text or a lone comment compiles without an error but yields no statement.
    if (!_stmt)
        throw DatabaseException(QStringLiteral("Empty statement: %1").arg(sql));
    // SQLite compiles only the first statement and points tail at the rest. "SELECT 1; ;" passes
    // because one spare semicolon is left, while "SELECT 1; SELECT 2" and even "SELECT 1; -- note"
    // are refused.
    if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
        // The destructor does not run when a constructor throws, so the handle has to be released
        // here.
        sqlite3_finalize(_stmt);
        _stmt = nullptr;
        throw DatabaseException(QStringLiteral("Only one statement may be run at a time: %1").arg(sql));
    }
}

Statement::~Statement()
{
    sqlite3_finalize(_stmt);
}

bool Statement::isReadOnly() const
{
    return sqlite3_stmt_readonly(_stmt) != 0;
}

int Statement::parameterCount() const
{
    return sqlite3_bind_parameter_count(_stmt);
}

void Statement::noteAccess(int action, const char* arg1, const char* arg2)
{
    switch (action) {
    case SQLITE_READ:
        if (!isInternal(arg1))
            _reads.insert(tableName(arg1));
        break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (!isInternal(arg1))
            _writes.insert(tableName(arg1));
        break;
    case SQLITE_CREATE_TABLE:
    case SQLITE_DROP_TABLE:
        _changesSchema = true;
        if (!isInternal(arg1))
            _writes.insert(tableName(arg1));
        break;
    // For ALTER TABLE the first argument is the database name and the second the table, unlike the
    // cases above.
    case SQLITE_ALTER_TABLE:
        _changesSchema = true;
        if (!isInternal(arg2))
            _writes.insert(tableName(arg2));
        break;
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_DROP_TRIGGER:
        _changesSchema = true;
        break;
    default:
        break;
    }
}

// SQLite treats an unbound parameter as NULL, so a missing value would otherwise go unnoticed.
void Statement::checkCount(size_t given) const
{
    const int expected = parameterCount();
    if (int(given) != expected) {
        throw DatabaseException(
            QStringLiteral("The statement takes %1 parameters, %2 were given: %3").arg(expected).arg(given).arg(_sql));
    }
}

void Statement::bind(const SqlParams& params)
{
    checkCount(params.size());
    // SQLite numbers parameters from 1, the vector from 0.
    for (size_t i = 0; i < params.size(); ++i)
        bindOne(int(i) + 1, params[i]);
}

void Statement::bind(const ColumnValues& values, const SqlParams& extra)
{
    checkCount(values.size() + extra.size());
    int index = 1;
    // The order of the values must be that of the placeholders: with three columns and one extra
    // parameter, the columns take 1 to 3 and the extra takes 4.
    for (const auto& [name, value] : values)
        bindOne(index++, value);
    for (const auto& value : extra)
        bindOne(index++, value);
}

void Statement::bindOne(int index, const SqlValue& v)
{
    int rc = SQLITE_OK;
    switch (v.kind()) {
    case SqlValue::Kind::Null:
        rc = sqlite3_bind_null(_stmt, index);
        break;
    case SqlValue::Kind::Integer:
        rc = sqlite3_bind_int64(_stmt, index, v.toInteger());
        break;
    case SqlValue::Kind::Real:
        rc = sqlite3_bind_double(_stmt, index, v.toReal());
        break;
    case SqlValue::Kind::Text: {
        const QByteArray text = v.toText().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because the byte array
        // is gone at the end of this case.
        rc = sqlite3_bind_text(_stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case SqlValue::Kind::Blob: {
        const QByteArray blob = v.toBlob();
        rc = sqlite3_bind_blob64(_stmt, index, blob.constData(), sqlite3_uint64(blob.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        throw SqliteException(rc, QString::fromUtf8(sqlite3_errmsg(_db)), _sql);
}

bool Statement::step()
{
    const int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Code and message are read before the reset, which is itself a call on the connection and may
    // change them. The reset leaves the statement ready for another run.
    const int extended = sqlite3_extended_errcode(_db);
    const QString message = QString::fromUtf8(sqlite3_errmsg(_db));
    sqlite3_reset(_stmt);
    throw SqliteException(extended, message, _sql);
}

SqlRow Statement::row()
{
    const int count = sqlite3_column_count(_stmt);
    // The names are built for the first row and then shared, so later rows copy a pointer and not
    // the list.
    if (!_names || _names->size() != count) {
        QStringList names;
        names.reserve(count);
        for (int i = 0; i < count; ++i)
            names << QString::fromUtf8(sqlite3_column_name(_stmt, i));
        _names = std::make_shared<const QStringList>(std::move(names));
    }
    std::vector<SqlValue> values;
    values.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        switch (sqlite3_column_type(_stmt, i)) {
        case SQLITE_INTEGER:
            values.emplace_back(qint64(sqlite3_column_int64(_stmt, i)));
            break;
        case SQLITE_FLOAT:
            values.emplace_back(sqlite3_column_double(_stmt, i));
            break;
        case SQLITE_TEXT: {
            // The text is fetched before its length, because sqlite3_column_bytes then counts the
            // UTF-8 bytes just produced.
            const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, i));
            const int bytes = sqlite3_column_bytes(_stmt, i);
            values.emplace_back(QString::fromUtf8(data, bytes));
            break;
        }
        case SQLITE_BLOB: {
            // An empty blob comes back as a null pointer with length 0; the value is still of kind
            // Blob, not Null.
            const auto* data = static_cast<const char*>(sqlite3_column_blob(_stmt, i));
            const int bytes = sqlite3_column_bytes(_stmt, i);
            values.emplace_back(QByteArray(data, bytes));
            break;
        }
        default:
            values.emplace_back();
            break;
        }
    }
    return SqlRow(_names, std::move(values));
}

SqlValue::Kind Statement::kind(int column) const
{
    switch (sqlite3_column_type(_stmt, column)) {
    case SQLITE_INTEGER:
        return SqlValue::Kind::Integer;
    case SQLITE_FLOAT:
        return SqlValue::Kind::Real;
    case SQLITE_TEXT:
        return SqlValue::Kind::Text;
    case SQLITE_BLOB:
        return SqlValue::Kind::Blob;
    default:
        return SqlValue::Kind::Null;
    }
}

// Does not throw on null, which SQLite converts to 0; ask kind() first where the difference
// matters.
qint64 Statement::integer(int column) const
{
    return qint64(sqlite3_column_int64(_stmt, column));
}

QString Statement::text(int column) const
{
    const QByteArrayView bytes = utf8(column);
    return QString::fromUtf8(bytes.data(), bytes.size());
}

QByteArrayView Statement::utf8(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
    return QByteArrayView(data, sqlite3_column_bytes(_stmt, column));
}

// The last argument sets the counter back to zero, so each call counts from the one before.
qint64 Statement::takeSteps()
{
    return sqlite3_stmt_status(_stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
}

void Statement::reset()
{
    // The code returned here only repeats a failure of the last step, which step() has already
    // thrown. Resetting alone would keep the old bindings, hence the second call.
    sqlite3_reset(_stmt);
    sqlite3_clear_bindings(_stmt);
}

} // namespace varnoq
