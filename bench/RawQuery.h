// A statement on a plain SQLite connection, for comparing the data-access
// objects with SQLite itself in the benchmarks.
#pragma once

#include "RawStatement.h"
#include "data/db/engine/SqlValue.h"
#include "data/db/schema/CheckedSumSql.h"
#include "data/db/schema/SaleSearchIndex.h"

#include <QString>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

namespace varnoq::bench {

// One statement on a plain read-only SQLite connection to the store file,
// prepared once: bind, step every row, read every column. A search index
// file, when given, is attached as "search". The connection has the
// store's text folding function (varnoq_fold), its checked sum (varnoq_sum)
// and the store connection's
// settings (useStoreSettings), and the statement is prepared as the store
// prepares its own.
class RawQuery
{
public:
    RawQuery(const QString& path, const QString& sql, const QString& searchIndex = {})
    {
        sqlite3_open_v2(path.toUtf8().constData(), &_db, SQLITE_OPEN_READONLY, nullptr);
        // The store's own worker may be committing.
        sqlite3_busy_timeout(_db, 10000);
        useStoreSettings(_db);
        // The search statements fold text as the store connection does.
        SaleSearchIndex::registerFold(_db);
        // The reports' and the sales list's sums, as on the store connection.
        CheckedSumSql::registerOn(_db);
        if (!searchIndex.isEmpty()) {
            const QByteArray attach = "ATTACH DATABASE '" + searchIndex.toUtf8().replace('\'', "''") + "' AS search";
            if (sqlite3_exec(_db, attach.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(_db));
        }
        const QByteArray text = sql.toUtf8();
        if (prepareRaw(_db, &_stmt, text.constData(), int(text.size())) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(_db));
    }
    ~RawQuery()
    {
        sqlite3_finalize(_stmt);
        sqlite3_close(_db);
    }
    RawQuery(const RawQuery&) = delete;
    RawQuery& operator=(const RawQuery&) = delete;

    // The number of rows.
    int run(const SqlParams& params)
    {
        for (size_t i = 0; i < params.size(); ++i) {
            const int index = int(i) + 1;
            const SqlValue& value = params[i];
            switch (value.kind()) {
            case SqlValue::Kind::Integer:
                sqlite3_bind_int64(_stmt, index, value.toInteger());
                break;
            case SqlValue::Kind::Text: {
                const QByteArray text = value.toText().toUtf8();
                sqlite3_bind_text(_stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                break;
            }
            default:
                sqlite3_bind_null(_stmt, index);
                break;
            }
        }
        int rows = 0;
        while (sqlite3_step(_stmt) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(_stmt); ++c) {
                if (sqlite3_column_type(_stmt, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(_stmt, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_int64(_stmt, c));
            }
        }
        sqlite3_reset(_stmt);
        return rows;
    }

private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _stmt = nullptr;
};

} // namespace varnoq::bench
