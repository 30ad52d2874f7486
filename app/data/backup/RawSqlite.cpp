/*
 * Runs single statements on a read-only SQLite connection and returns the first column of the rows
 * as text. The connection lives as long as the object, and each failure becomes a
 * std::runtime_error with SQLite's message.
 */
#include "data/backup/RawSqlite.h"

#include <QFile>

#include <memory>
#include <stdexcept>
#include <string>

namespace varnoq {

RawSqlite::RawSqlite(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(native.constData(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails. The message is copied before the
        // close, which must happen here because a throwing constructor runs no destructor.
        const std::string message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        sqlite3_close(_db);
        _db = nullptr;
        throw std::runtime_error("sqlite open: " + message);
    }
}

RawSqlite::~RawSqlite()
{
    sqlite3_close(_db);
}

QStringList RawSqlite::column(const char* sql, const QStringList& values) const
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(_db, sql, -1, &raw, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(_db));
    // Finalizes the statement on the throwing paths below as well.
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    for (int i = 0; i < values.size(); ++i) {
        const QByteArray value = values.at(i).toUtf8();
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text, since value is
        // gone after this pass.
        sqlite3_bind_text(raw, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    QStringList out;
    while (true) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw std::runtime_error(std::string("sqlite step: ") + sqlite3_errmsg(_db));
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        // An SQL NULL becomes a null QString, so the row still counts.
        out << (text ? QString::fromUtf8(text, sqlite3_column_bytes(raw, 0)) : QString());
    }
    return out;
}

} // namespace varnoq
