/*
 * Wraps one SQLite connection for the test server and reports failed calls as runtime_error. A
 * query is prepared, bound, stepped to its end and copied into rows of variants, so results
 * outlive their statement; one keeps just the first of those rows, and text and integer read
 * single values. Scripts run through sqlite3_exec and return no rows.
 */
#include "CloudServerDatabase.h"

#include <sqlite3.h>
#include <stdexcept>

namespace varnoq {

namespace {

struct StatementGuard {
    sqlite3_stmt* statement = nullptr;
    // Runs on exceptions too; finalising a null statement, as after a failed prepare, does
    // nothing.
    ~StatementGuard() { sqlite3_finalize(statement); }
};

} // namespace

CloudServerDatabase::CloudServerDatabase(const std::string& path)
{
    if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) {
        // A failed open usually still leaves a handle, which carries the message and must be
        // closed. The text is copied first because closing frees it, and the destructor does not
        // run when a constructor throws.
        const std::string message = _db != nullptr ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw std::runtime_error("cannot open the server database: " + message);
    }
}

CloudServerDatabase::~CloudServerDatabase()
{
    sqlite3_close(_db);
}

void CloudServerDatabase::script(const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

std::vector<CloudServerDatabase::Row> CloudServerDatabase::query(const std::string& sql,
    const std::vector<Value>& parameters)
{
    StatementGuard guard;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &guard.statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(_db));
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // SQLite numbers parameters from 1, so parameters[0] is bound at index 1.
        const int index = static_cast<int>(i) + 1;
        const Value& value = parameters[i];
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(value)) {
            rc = sqlite3_bind_null(guard.statement, index);
        } else if (const auto* n = std::get_if<qint64>(&value)) {
            rc = sqlite3_bind_int64(guard.statement, index, *n);
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            // The explicit size keeps embedded zero bytes, and SQLITE_TRANSIENT makes SQLite take
            // its own copy.
            rc = sqlite3_bind_text(guard.statement, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        } else {
            const auto& bytes = std::get<QByteArray>(value);
            rc = sqlite3_bind_blob(guard.statement, index, bytes.constData(), static_cast<int>(bytes.size()),
                SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(_db));
    }
    std::vector<Row> rows;
    for (;;) {
        const int rc = sqlite3_step(guard.statement);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw std::runtime_error(sqlite3_errmsg(_db));
        Row row;
        const int columns = sqlite3_column_count(guard.statement);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(guard.statement, c)) {
            case SQLITE_NULL:
                row.emplace_back(nullptr);
                break;
            case SQLITE_INTEGER:
                row.emplace_back(static_cast<qint64>(sqlite3_column_int64(guard.statement, c)));
                break;
            case SQLITE_BLOB:
                // Copied at once, as the column's pointer is valid only until the next step.
                row.emplace_back(QByteArray(static_cast<const char*>(sqlite3_column_blob(guard.statement, c)),
                    sqlite3_column_bytes(guard.statement, c)));
                break;
            // Text and floating-point columns both end here; Value has no floating type, so a REAL
            // of 1.5 comes back as the string "1.5".
            default:
                row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(guard.statement, c)),
                    static_cast<std::size_t>(sqlite3_column_bytes(guard.statement, c))));
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<CloudServerDatabase::Row> CloudServerDatabase::one(const std::string& sql,
    const std::vector<Value>& parameters)
{
    std::vector<Row> rows = query(sql, parameters);
    // The whole result has been read by now, however many rows it has.
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

std::optional<std::string> CloudServerDatabase::text(const Value& value)
{
    if (const auto* s = std::get_if<std::string>(&value))
        return *s;
    // An integer 42 reads as "42"; null and blobs give no text.
    if (const auto* n = std::get_if<qint64>(&value))
        return std::to_string(*n);
    return std::nullopt;
}

qint64 CloudServerDatabase::integer(const Value& value)
{
    if (const auto* n = std::get_if<qint64>(&value))
        return *n;
    // Text is not parsed: "42" gives 0, just as null does, so a caller cannot tell these from a
    // stored 0.
    return 0;
}

} // namespace varnoq
