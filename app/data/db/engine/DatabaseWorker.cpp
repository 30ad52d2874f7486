#include "data/db/engine/DatabaseWorker.h"

#include "data/db/engine/Connection.h"
#include "data/db/engine/DatabaseException.h"
#include "data/db/engine/LiveQueryBase.h"
#include "data/db/engine/LiveSource.h"
#include "data/db/engine/SqliteException.h"

#include <sqlite3.h>

#include <algorithm>

namespace varnoq {

namespace {
// SQLite opcodes between two looks at the queue during a re-run.
constexpr int kProgressSteps = 1000;

// SQLite gives every page cache it makes, also the one of each temporary
// b-tree a statement opens (an IN list, a materialised subquery, an
// automatic index), 20 pages at once. A search statement opens several;
// freed at its end, that memory went back to the system from the worker's
// heap and was faulted in again by the next statement, a third of the
// worker's time on a search. Without the advance allocation a cache takes
// its pages one by one as they are used. Set once, before SQLite is first
// used by anything in the process.
[[maybe_unused]] const bool kPageCacheConfigured = [] {
    return sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
}();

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
            _jobWaiting.store(true, std::memory_order_relaxed);
            if (_idleStepOn)
                _idleStepOn->interruptYielding();
            _wake.notify_one();
            return;
        }
    }
    job.fail(closedError());
}

void DatabaseWorker::addLive(std::shared_ptr<LiveEntry> entry)
{
    enqueue(Job{.run = [this, entry](Connection& connection) {
                    // Closed before its first run: nothing to run or keep.
                    if (entry->sink->isDetached())
                        return;
                    try {
                        entry->tables = entry->source ? entry->source->tables() : connection.tablesReadBy(entry->sql);
                    } catch (...) {
                        auto error = std::current_exception();
                        entry->sink->post([error](LiveQueryBase* q) { q->deliverError(error); });
                    }
                    const bool attached = entry->sink->setOnDetach([this] {
                        {
                            std::lock_guard lock(_mutex);
                            _liveClosed = true;
                        }
                        _wake.notify_one();
                    });
                    if (!attached)
                        return;
                    _live.push_back(entry);
                    // A first run whose live query is dropped meanwhile (a
                    // newer filter took its place) stops.
                    Watch watch{this, entry.get(), false};
                    sqlite3_progress_handler(connection.handle(), kProgressSteps, &DatabaseWorker::onProgress, &watch);
                    refresh(*entry, true);
                    sqlite3_progress_handler(connection.handle(), 0, nullptr, nullptr);
                },
                .fail = [entry](std::exception_ptr error) {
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

void DatabaseWorker::whenSettled(std::function<void()> done)
{
    {
        std::lock_guard lock(_mutex);
        if (!_closing) {
            _settledWaiters.push_back(std::move(done));
            _wake.notify_one();
            return;
        }
    }
    done();
}

void DatabaseWorker::run()
{
    for (;;) {
        std::optional<Job> job;
        bool resumed = false;
        bool dropClosed = false;
        std::vector<std::function<void()>> settled;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] {
                return !_queue.empty() || !_parked.empty() || _closing || _liveClosed || hasDirty()
                    || !_settledWaiters.empty() || hasIdleWork();
            });
            dropClosed = std::exchange(_liveClosed, false);
            if (!_queue.empty()) {
                job = std::move(_queue.front());
                _queue.pop_front();
                _jobWaiting.store(!_queue.empty(), std::memory_order_relaxed);
            } else if (!_parked.empty()) {
                // A sliced job goes on once the jobs sent meanwhile ran.
                job = std::move(_parked.front());
                _parked.pop_front();
                resumed = true;
            } else if (_closing && !hasDirty()) {
                break; // closing, and everything sent before the close has run
            } else if (!hasDirty()) {
                settled = std::exchange(_settledWaiters, {});
            }
        }
        for (auto& done : settled)
            done();
        if (dropClosed)
            dropClosedLive();
        if (job && job->slice) {
            const bool more = runSlice(*job);
            markWrites();
            if (more) {
                // It keeps its place among the sliced jobs.
                if (resumed)
                    _parked.push_front(std::move(*job));
                else
                    _parked.push_back(std::move(*job));
            }
        } else if (job) {
            runJob(*job);
            markWrites();
        } else if (hasDirty()) {
            refreshNextDirty();
        } else if (hasIdleWork()) {
            // Steps are short: a job that arrives meanwhile waits for its
            // end, or stops the part of it that yields to jobs.
            {
                std::lock_guard lock(_mutex);
                _idleStepOn = _connection.get();
                _idleStepOn->setIdleStepRunning(true);
                if (!_queue.empty())
                    _idleStepOn->interruptYielding();
            }
            _connection->runIdleStep();
            {
                std::lock_guard lock(_mutex);
                _idleStepOn->setIdleStepRunning(false);
                _idleStepOn = nullptr;
            }
            markWrites();
        }
    }
    closeConnection();
    std::function<void()> done;
    std::vector<std::function<void()>> settled;
    {
        std::lock_guard lock(_mutex);
        done = std::move(_closeDone);
        settled = std::exchange(_settledWaiters, {});
    }
    for (auto& waiter : settled)
        waiter();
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
    // Reads go through a memory map of the file rather than a system call and
    // a copy per page: a report over a month reads tens of megabytes and
    // spends a third of its time on those copies otherwise. The map is the
    // connection's for its life; writes still go through the journal as
    // before. Store files are replaced by rename, never truncated in place
    // behind an open connection, so no mapped page can vanish. A file larger
    // than the limit reads its remainder the ordinary way.
    sqlite3_exec(db, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
    // A statement with `LIKE ?` is otherwise compiled again every time its
    // pattern is bound, in case the pattern's prefix could use an index; no
    // search here can (they compare a folded column), and the history
    // search spent a third of its time in that parser. Plans also stay the
    // same whatever the values, which keeps live queries predictable.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_QPSG, 1, nullptr);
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
    if (migration.onOpen) {
        migration.onOpen(*connection);
        connection->takeCommittedWrites();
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

bool DatabaseWorker::runSlice(Job& job)
{
    try {
        ensureOpen();
    } catch (...) {
        job.fail(std::current_exception());
        return false;
    }
    _connection->setJobsQueuedFlag(&_jobWaiting);
    const bool more = job.slice(*_connection);
    _connection->setJobsQueuedFlag(nullptr);
    return more;
}

void DatabaseWorker::markWrites()
{
    if (!_connection)
        return;
    const QSet<QString> written = _connection->takeCommittedWrites();
    _connection->notifyFollowers(written);
    if (written.isEmpty())
        return;
    for (auto& parked : _parked) {
        if (parked.written)
            parked.written(written);
    }
    for (auto& entry : _live) {
        if (!entry->tables.intersects(written))
            continue;
        entry->dirty = true;
        if (entry->source)
            entry->written.unite(written & entry->tables);
    }
}

bool DatabaseWorker::hasIdleWork() const
{
    return _connection && _connection->hasIdleWork();
}

bool DatabaseWorker::hasDirty() const
{
    return std::any_of(_live.begin(), _live.end(), [](const auto& entry) { return entry->dirty; });
}

void DatabaseWorker::refreshNextDirty()
{
    dropClosedLive();
    const auto it = std::find_if(_live.begin(), _live.end(), [](const auto& entry) { return entry->dirty; });
    if (it == _live.end())
        return;
    // Keep the entry alive even if it is dropped while it runs.
    const std::shared_ptr<LiveEntry> entry = *it;
    if (!_connection) {
        entry->dirty = false;
        return;
    }
    // A job that arrives meanwhile stops the re-run; it runs again after the
    // job. A dropped live query stops it for good.
    Watch watch{this, entry.get(), true};
    sqlite3_progress_handler(_connection->handle(), kProgressSteps, &DatabaseWorker::onProgress, &watch);
    const Outcome outcome = refresh(*entry, false);
    sqlite3_progress_handler(_connection->handle(), 0, nullptr, nullptr);
    if (outcome == Outcome::Done)
        entry->dirty = false;
}

int DatabaseWorker::onProgress(void* context)
{
    const auto* watch = static_cast<const Watch*>(context);
    if (watch->yieldToJobs && watch->worker->_jobWaiting.load(std::memory_order_relaxed))
        return 1;
    return watch->entry->sink->isDetached() ? 1 : 0;
}

DatabaseWorker::Outcome DatabaseWorker::refresh(LiveEntry& entry, bool first)
{
    if (!_connection)
        return Outcome::Done;
    try {
        if (entry.source) {
            auto apply = entry.source->run(*_connection, first ? nullptr : &entry.written);
            entry.written.clear();
            if (apply)
                entry.sink->post(std::move(apply));
            return Outcome::Done;
        }
        SqlRows rows = _connection->select(entry.sql, entry.params);
        if (entry.last && *entry.last == rows)
            return Outcome::Done;
        auto apply = entry.map(rows);
        entry.last = std::move(rows);
        entry.sink->post(std::move(apply));
    } catch (const SqliteException& e) {
        if (e.code() == SQLITE_INTERRUPT && entry.sink->isDetached()) {
            entry.written.clear();
            return Outcome::Done; // no one waits for the value
        }
        if (!first && e.code() == SQLITE_INTERRUPT)
            return Outcome::Interrupted;
        auto error = std::current_exception();
        entry.written.clear();
        entry.sink->post([error](LiveQueryBase* q) { q->deliverError(error); });
    } catch (...) {
        auto error = std::current_exception();
        entry.written.clear();
        entry.sink->post([error](LiveQueryBase* q) { q->deliverError(error); });
    }
    return Outcome::Done;
}

void DatabaseWorker::dropClosedLive()
{
    // Dropping an entry frees its last result (and a source's state) at once.
    std::erase_if(_live, [](const auto& entry) { return entry->sink->isDetached(); });
}

void DatabaseWorker::releaseLiveSinks()
{
    for (auto& entry : _live)
        entry->sink->setOnDetach(nullptr);
}

void DatabaseWorker::closeConnection()
{
    releaseLiveSinks();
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
