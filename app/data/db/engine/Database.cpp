/*
 * Forwards each call to the worker thread without waiting for it: statements become jobs through
 * run, while settled and close register a callback that completes their future.
 */
#include "data/db/engine/Database.h"

#include <QFileInfo>

namespace varnoq {

std::shared_ptr<Database> Database::open(const QString& path)
{
    return std::make_shared<Database>([path] { return path; });
}

std::shared_ptr<Database> Database::openLazily(std::function<QString()> path)
{
    return std::make_shared<Database>(std::move(path));
}

Database::Database(std::function<QString()> path)
    : _worker(std::make_unique<DatabaseWorker>(std::move(path), QStringLiteral("varnoq-db")))
{
    // The thread starts idle; the path function is called only when the first job needs the
    // connection.
    _worker->start();
}

Database::~Database()
{
    _worker.reset(); // runs what is queued, closes, joins
}

void Database::setMigration(MigrationStrategy migration)
{
    _worker->setMigration(std::move(migration));
}

QFuture<SqlRows> Database::select(const QString& sql, const SqlParams& params)
{
    // The job holds copies of sql and params, since it may run after the caller's are gone.
    return run([sql, params](Connection& c) { return c.select(sql, params); });
}

QFuture<int> Database::execute(const QString& sql, const SqlParams& params)
{
    return run([sql, params](Connection& c) { return c.execute(sql, params); });
}

QFuture<void> Database::settled()
{
    PromiseHandoff<void> promise(_line);
    auto future = promise.future();
    // A waiter, not a job: dirty live queries re-run only once the queue is empty, so a queued job
    // would finish before them.
    _worker->whenSettled([promise] { promise.deliver(); });
    return future;
}

QFuture<void> Database::close()
{
    PromiseHandoff<void> promise(_line);
    auto future = promise.future();
    _worker->requestClose([promise] { promise.deliver(); });
    return future;
}

} // namespace varnoq
