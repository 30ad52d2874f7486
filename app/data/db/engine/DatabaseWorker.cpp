#include "data/db/engine/DatabaseWorker.h"

#include "data/db/engine/Connection.h"
#include "data/db/engine/DatabaseException.h"
#include "data/db/engine/LiveQueryBase.h"
#include "data/db/engine/SqliteException.h"

#include <sqlite3.h>

namespace varnoq {

namespace {
// Live queries wait while more jobs are queued, so a burst of writes
// re-runs them once; never longer than this.
constexpr auto kMaxRefreshDelay = std::chrono::milliseconds(50);

std::exception_ptr closedError()
{
    return std::make_exception_ptr(DatabaseException(QStringLiteral("The database is closed")));
}
} // namespace

DatabaseWorker::DatabaseWorker(std::function<QString()> path, QString name) : _path(std::move(path))
{
    setObjectName(name);
}

DatabaseWorker::~DatabaseWorker()
{
    {
        std::lock_guard lock(_mutex);
        _closing = true;
    }
    _wake.notify_all();
    wait();
}

void DatabaseWorker::setMigration(MigrationStrategy migration)
{
    std::lock_guard lock(_mutex);
    _migration = std::move(migration);
}

void DatabaseWorker::enqueue(Job job)
{
    {
        std::lock_guard lock(_mutex);
        if (!_closing) {
            _queue.push_back(std::move(job));
            _wake.notify_one();
            return;
        }
    }
    job.fail(closedError());
}

void DatabaseWorker::addLive(std::shared_ptr<LiveEntry> entry)
{
    enqueue(Job{[this, entry](Connection& connection) {
                    try {
                        entry->tables = connection.tablesReadBy(entry->sql);
                    } catch (...) {
                        auto error = std::current_exception();
                        entry->sink->post([error](LiveQueryBase* q) { q->deliverError(error); });
                    }
                    _live.push_back(entry);
                    refresh(*entry);
                },
                [entry](std::exception_ptr error) {
                    entry->sink->post([error](LiveQueryBase* q) {
                        q->deliverError(error);
                        q->deliverClosed();
                    });
                }});
}

void DatabaseWorker::requestClose(std::function<void()> done)
{
    {
        std::lock_guard lock(_mutex);
        if (!_closing) {
            _closing = true;
            _closeDone = std::move(done);
            _wake.notify_one();
            return;
        }
    }
    if (done)
        done();
}

void DatabaseWorker::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return !_queue.empty() || _closing; });
            if (_queue.empty())
                break; // closing, and everything sent before the close has run
            job = std::move(_queue.front());
            _queue.pop_front();
        }
        runJob(job);
        markWrites();
        bool idle;
        {
            std::lock_guard lock(_mutex);
            idle = _queue.empty();
        }
        if (_dirtySince && (idle || std::chrono::steady_clock::now() - *_dirtySince >= kMaxRefreshDelay))
            refreshDirty();
    }
    if (_dirtySince)
        refreshDirty();
    closeConnection();
    std::function<void()> done;
    {
        std::lock_guard lock(_mutex);
        done = std::move(_closeDone);
    }
    if (done)
        done();
}

void DatabaseWorker::ensureOpen()
{
    if (_connection)
        return;
    MigrationStrategy migration;
    {
        std::lock_guard lock(_mutex);
        migration = _migration;
    }
    const QString path = _path();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw SqliteException(rc, message);
    }
    sqlite3_extended_result_codes(db, 1);
    auto connection = std::make_unique<Connection>(db);
    if (migration.version > 0) {
        const int stored = connection->userVersion();
        if (stored != migration.version) {
            if (stored != 0 && !migration.onUpgrade) {
                throw DatabaseException(
                    QStringLiteral("No upgrade strategy from schema version %1 to %2").arg(stored).arg(migration.version));
            }
            // Creation or upgrade and the new version commit together or not at all.
            connection->transaction([&](Connection& c) {
                if (stored == 0) {
                    if (migration.onCreate)
                        migration.onCreate(c);
                } else {
                    migration.onUpgrade(c, stored, migration.version);
                }
                c.setUserVersion(migration.version);
            });
            connection->takeCommittedWrites();
        }
    }
    _connection = std::move(connection);
}

void DatabaseWorker::runJob(Job& job)
{
    try {
        ensureOpen();
    } catch (...) {
        job.fail(std::current_exception());
        return;
    }
    job.run(*_connection);
}

void DatabaseWorker::markWrites()
{
    if (!_connection)
        return;
    const QSet<QString> written = _connection->takeCommittedWrites();
    if (written.isEmpty())
        return;
    for (auto& entry : _live) {
        if (!entry->dirty && entry->tables.intersects(written)) {
            entry->dirty = true;
            if (!_dirtySince)
                _dirtySince = std::chrono::steady_clock::now();
        }
    }
}

void DatabaseWorker::refreshDirty()
{
    _dirtySince.reset();
    std::erase_if(_live, [](const auto& entry) { return entry->sink->isDetached(); });
    for (auto& entry : _live) {
        if (entry->dirty) {
            entry->dirty = false;
            refresh(*entry);
        }
    }
}

void DatabaseWorker::refresh(LiveEntry& entry)
{
    if (!_connection)
        return;
    try {
        SqlRows rows = _connection->select(entry.sql, entry.params);
        if (entry.last && *entry.last == rows)
            return;
        auto apply = entry.map(rows);
        entry.last = std::move(rows);
        entry.sink->post(std::move(apply));
    } catch (...) {
        auto error = std::current_exception();
        entry.sink->post([error](LiveQueryBase* q) { q->deliverError(error); });
    }
}

void DatabaseWorker::closeConnection()
{
    for (auto& entry : _live)
        entry->sink->post([](LiveQueryBase* q) { q->deliverClosed(); });
    _live.clear();
    _connection.reset();
    // Jobs that raced with the close fail.
    std::deque<Job> rest;
    {
        std::lock_guard lock(_mutex);
        rest.swap(_queue);
    }
    for (auto& job : rest)
        job.fail(closedError());
}

} // namespace varnoq
