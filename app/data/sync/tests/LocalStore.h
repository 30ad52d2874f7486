/*
 * Gives each test its own in-memory database, with helpers that run SQL on it and wait for the
 * result. The constructor sets up the local identity before the test body runs, and the destructor
 * waits until the database is closed.
 */
#pragma once

#include "core/ManualClock.h"
#include "data/api/tests/AwaitFuture.h"
#include "data/db/PosDao.h"
#include "data/db/SyncDao.h"
#include "data/db/engine/Connection.h"
#include "data/db/engine/Database.h"

#include <QDateTime>
#include <memory>

namespace varnoq::test {

// A store database in memory with a PosDao on a hand-set clock, for the
// tests of the store side of sync.
struct LocalStore {
    // The member order matters: dao is built from clock and db, and sync from db, so both must be
    // declared first.
    std::shared_ptr<ManualClock> clock
        = std::make_shared<ManualClock>(QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC));
    PosDatabase db { Database::open(QStringLiteral(":memory:")) };
    PosDao dao { db, clock, QStringLiteral("till-local") };
    SyncDao sync { db };

    LocalStore() { await(dao.ensureLocalIdentity()); }
    ~LocalStore() { db.close().waitForFinished(); }

    SqlRows rows(const QString& sql, const SqlParams& params = {})
    {
        return await(db.run([sql, params](Connection& c) { return c.select(sql, params); }));
    }
    std::optional<SqlRow> row(const QString& sql, const SqlParams& params = {})
    {
        auto all = rows(sql, params);
        if (all.empty())
            return std::nullopt;
        return all.front();
    }
    void exec(const QString& sql, const SqlParams& params = {})
    {
        await(db.run([sql, params](Connection& c) { c.execute(sql, params); }));
    }
    // Reads the first column of the first row, so the query must yield a row, as SELECT COUNT(*)
    // does even on an empty table.
    qint64 count(const QString& sql, const SqlParams& params = {})
    {
        return row(sql, params)->value(0).toInteger();
    }
};

} // namespace varnoq::test
