#pragma once

#include "data/db/engine/ColumnValues.h"
#include "data/db/engine/CommitFollower.h"
#include "data/db/engine/InsertMode.h"
#include "data/db/engine/InvalidDataException.h"
#include "data/db/engine/SqlRow.h"
#include "data/db/engine/TableInfo.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

struct sqlite3;

namespace varnoq {

class Statement;

// The SQLite connection of one database file, used only on that database's
// worker thread (inside Database::run / Database::transaction). Calls are
// synchronous. Every value is a bound parameter; statements are prepared
// once and cached by their text.
//
// Typed writes take a generated table description (e.g. SalesTable) and its
// insert/update record (SalesCompanion): the record is checked with the
// table's validateIntegrity before anything is written.
class Connection
{
public:
    explicit Connection(sqlite3* db); // takes ownership
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return _db; }

    // Runs one statement; returns the number of rows it changed.
    int execute(const QString& sql, const SqlParams& params = {});
    // Runs one query; returns every row.
    SqlRows select(const QString& sql, const SqlParams& params = {});
    // Calls fn with each row in turn, without keeping the rows.
    void selectEach(const QString& sql, const SqlParams& params, const std::function<void(const SqlRow&)>& fn);
    // As selectEach, handing over the statement on each row instead, for
    // loops over many rows that read their columns directly (Statement::kind,
    // integer, text, utf8) rather than through a SqlRow.
    void selectEachStep(const QString& sql, const SqlParams& params, const std::function<void(const Statement&)>& fn);
    // The first row, or nullopt.
    std::optional<SqlRow> selectOne(const QString& sql, const SqlParams& params = {});
    // Every row through a mapping function (e.g. a table's map).
    template <class F>
    auto selectMapped(const QString& sql, const SqlParams& params, F&& map)
    {
        using T = std::decay_t<std::invoke_result_t<F&, const SqlRow&>>;
        std::vector<T> out;
        const SqlRows rows = select(sql, params);
        out.reserve(rows.size());
        for (const auto& row : rows)
            out.push_back(map(row));
        return out;
    }

    // Typed insert of an insert/update record; returns the new row id.
    template <class Table, class Companion>
    qint64 insert(const Table& table, const Companion& record, InsertMode mode = InsertMode::Insert)
    {
        checkIntegrity(table.info().name(), table.validateIntegrity(record, true));
        return insertColumns(table.info(), record.toColumns(), mode);
    }
    // Typed update of the record's present fields on the rows matching where
    // (SQL text written in code, with ? placeholders bound from whereParams).
    template <class Table, class Companion>
    int update(const Table& table, const Companion& record, const QString& where, const SqlParams& whereParams = {})
    {
        checkIntegrity(table.info().name(), table.validateIntegrity(record, false));
        return updateColumns(table.info(), record.toColumns(), where, whereParams);
    }

    qint64 insertColumns(const TableInfo& table, const ColumnValues& values, InsertMode mode);
    int updateColumns(const TableInfo& table, const ColumnValues& values, const QString& where,
                      const SqlParams& whereParams);

    // Runs fn(*this) atomically: BEGIN IMMEDIATE ... COMMIT, or a savepoint
    // when already inside a transaction. An exception rolls back and is
    // rethrown.
    template <class F>
    auto transaction(F&& fn) -> std::invoke_result_t<F&, Connection&>
    {
        begin();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F&, Connection&>>) {
                fn(*this);
                commit();
            } else {
                auto result = fn(*this);
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }
    bool inTransaction() const { return _depth > 0; }

    int userVersion();
    void setUserVersion(int version);
    qint64 lastInsertRowId() const;

    // Tables that a query reads (for live queries).
    QSet<QString> tablesReadBy(const QString& sql);
    // Tables written by committed statements since the last call.
    QSet<QString> takeCommittedWrites();

    // The follower registered under key, made by make() on first use; it
    // hears of every later commit (see CommitFollower) until the
    // connection closes.
    template <class T, class Make>
    std::shared_ptr<T> follower(const QString& key, Make make)
    {
        for (const auto& [name, follower] : _followers) {
            if (name == key)
                return std::static_pointer_cast<T>(follower);
        }
        std::shared_ptr<T> made = make();
        _followers.emplace_back(key, made);
        return made;
    }
    // Tells every follower what the finished job committed.
    void notifyFollowers(const QSet<QString>& written);

    // Work the worker does in short steps while it has nothing else to do:
    // each call of step runs one step and returns whether more remains.
    // Queued jobs and live-query re-runs always go first. A step that
    // throws ends the work. Replaces any earlier work; null clears it.
    void setIdleWork(std::function<bool(Connection&)> step);
    bool hasIdleWork() const { return bool(_idleWork); }
    // Runs one step of the idle work (called by the worker).
    void runIdleStep();
    // Runs fn, a part of an idle step that gives way: a job queued during
    // the step stops it (its SQLite calls fail with SQLITE_INTERRUPT) rather
    // than waiting for its end; once a job is queued, fn no longer starts
    // (false). Only for work that is safe to stop and do again later.
    bool yieldingToJobs(const std::function<void()>& fn);
    // The worker marks the idle step it runs; a job queued meanwhile stops
    // the step's yielding part (interruptYielding, from the queue's thread).
    void setIdleStepRunning(bool running);
    void interruptYielding();

    // Within a slice of a job run in slices (Database::readInSlices): whether
    // a job waits in the queue, which the slice should then let run first.
    // False elsewhere.
    bool jobsQueued() const { return _jobsQueued && _jobsQueued->load(std::memory_order_relaxed); }
    // The worker's flag of a waiting job, while it runs a slice (null after).
    void setJobsQueuedFlag(const std::atomic<bool>* flag) { _jobsQueued = flag; }

    // The number of virtual machine steps SQLite ran for the statements of
    // this connection so far: a measure of the work done, for tests and
    // benchmarks.
    qint64 stepsRun() const { return _stepsRun; }

private:
    Statement& prepare(const QString& sql);
    template <class Bind>
    int executeWith(const QString& sql, Bind&& bind);
    void noteWrites(const Statement& statement);
    void afterStatement(const Statement& statement);
    void begin();
    void commit();
    void rollback();
    void executeRaw(const char* sql);
    static void checkIntegrity(const QString& table, const std::vector<IntegrityFailure>& failures);
    static int authorize(void* self, int action, const char* a1, const char* a2, const char* db, const char* trigger);

    Statement& insertStatement(const TableInfo& table, const ColumnValues& values, InsertMode mode);
    template <class Bind>
    int run(Statement& statement, Bind&& bind);
    void clearCache();
    friend struct StatementGuard;

    sqlite3* _db;
    QHash<QString, std::shared_ptr<Statement>> _cache;
    // Insert statements by table, present columns and mode.
    QHash<std::pair<QString, quint64>, std::shared_ptr<Statement>> _inserts;
    Statement* _preparing = nullptr;
    int _depth = 0;
    QSet<QString> _pendingWrites;
    QSet<QString> _committedWrites;
    std::vector<std::pair<QString, std::shared_ptr<CommitFollower>>> _followers;
    qint64 _stepsRun = 0;
    const std::atomic<bool>* _jobsQueued = nullptr;
    static int onYieldProgress(void* self);
    std::function<bool(Connection&)> _idleWork;
    // What a queued job may stop: nothing, the idle step (before its
    // yielding part), the yielding part as it runs; or stopped.
    enum class Yield { none, step, yielding, stopped };
    std::mutex _yieldMutex;
    Yield _yield = Yield::none;
    quint64 _idleGeneration = 0;
};

} // namespace varnoq
