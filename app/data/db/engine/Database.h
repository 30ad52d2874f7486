#pragma once

#include "data/db/engine/Connection.h"
#include "data/db/engine/DatabaseWorker.h"
#include "data/db/engine/LiveQuery.h"
#include "data/db/engine/LiveSource.h"
#include "data/db/engine/MigrationStrategy.h"
#include "data/db/engine/PromiseHandoff.h"
#include "data/db/engine/SqlRow.h"

#include <QFuture>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace varnoq {

// The query layer's handle on one SQLite file, used from the UI thread.
//
// Each Database owns one background worker thread, which owns the SQLite
// connection and runs everything sent to it one at a time, in order. The
// file is opened lazily: the first job opens it and runs the migration
// (creation or upgrade, set by PosDatabase / SystemDatabase) first.
//
//   auto db = Database::open(path);
//   // a function run wholly on the worker, inside one transaction:
//   QFuture<QString> f = db->transaction([](Connection& c) {
//       c.insert(SalesTable(), SalesCompanion::insert(...));
//       c.execute("UPDATE products SET sold_out = ? WHERE id = ?", {true, id});
//       return id;
//   });
//   f.then(context, [](const QString& id) { ... });   // back on the UI thread
//
//   // a live query: first value at once, again after each committed write
//   // to a table it reads (once the queued jobs have run), only when the
//   // result changed
//   auto live = db->watch<std::vector<ProductRow>>(
//       "SELECT * FROM products WHERE active = ?", {true},
//       [](const SqlRows& rows) { ... map each row ... });
//   connect(live.get(), &LiveQueryBase::changed, ...); live->value();
//
// Failures arrive as exceptions in the future (DatabaseException and its
// kinds: SqliteException, InvalidDataException). Functions passed to run,
// transaction and watch execute on the worker thread: they must capture by
// value and touch no UI object, and they use the Connection they are given
// (Connection::transaction nests as a savepoint); waiting there on this
// Database's own futures would deadlock. Tests may wait on a future with
// waitForFinished(); application code continues with .then(context, ...).
class Database
{
public:
    // A database over the file at path (":memory:" for a private in-memory one).
    static std::shared_ptr<Database> open(const QString& path);
    // The same, the path being looked up on the worker at the first statement.
    static std::shared_ptr<Database> openLazily(std::function<QString()> path);

    explicit Database(std::function<QString()> path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // What to run when the file is opened; set before the first statement.
    void setMigration(MigrationStrategy migration);

    // Runs fn(Connection&) on the worker (each statement on its own).
    template <class F>
    auto run(F fn) -> QFuture<std::invoke_result_t<F&, Connection&>>
    {
        return send(std::move(fn), false);
    }
    // Runs fn(Connection&) on the worker inside one transaction: an
    // exception rolls every write back; live queries see the commit.
    template <class F>
    auto transaction(F fn) -> QFuture<std::invoke_result_t<F&, Connection&>>
    {
        return send(std::move(fn), true);
    }

    // A long read that gives way to the jobs sent while it runs (a
    // checkout must not wait for a report). make() makes the read's state;
    // step(state, connection, yield) reads on and returns the result once
    // done, or nullopt to let the queued jobs run first, which it does as
    // soon as yield() is true between two short parts of its work. The jobs
    // sent meanwhile overtake it; live re-runs, idle work, settled() and
    // close() wait for its end. When one of those jobs commits to a table in
    // `reads`, the read starts again with a new state, so its result is
    // always that of one state of the file; after kReadRestarts such
    // restarts it runs to its end without giving way, so it always ends.
    static constexpr int kReadRestarts = 3;
    template <class State, class R>
    QFuture<R> readInSlices(QSet<QString> reads, std::function<State()> make,
                            std::function<std::optional<R>(State&, Connection&, const std::function<bool()>&)> step)
    {
        struct Slices
        {
            std::optional<State> state;
            int restarts = 0;
            bool stale = false;
        };
        PromiseHandoff<R> promise(_line);
        auto future = promise.future();
        auto slices = std::make_shared<Slices>();
        DatabaseWorker::Job job;
        job.slice = [promise, slices, make = std::move(make), step = std::move(step)](Connection& connection) {
            try {
                if (slices->stale) {
                    slices->state.reset();
                    slices->stale = false;
                    ++slices->restarts;
                }
                if (!slices->state)
                    slices->state.emplace(make());
                const bool mayYield = slices->restarts < kReadRestarts;
                const std::function<bool()> yield = [&connection, mayYield] {
                    return mayYield && connection.jobsQueued();
                };
                std::optional<R> result = step(*slices->state, connection, yield);
                if (!result)
                    return true;
                promise.deliver(std::move(*result));
            } catch (...) {
                promise.fail(std::current_exception());
            }
            return false;
        };
        job.written = [slices, reads = std::move(reads)](const QSet<QString>& written) {
            if (written.intersects(reads))
                slices->stale = true;
        };
        job.fail = [promise](std::exception_ptr error) { promise.fail(error); };
        _worker->enqueue(std::move(job));
        return future;
    }

    QFuture<SqlRows> select(const QString& sql, const SqlParams& params = {});
    QFuture<int> execute(const QString& sql, const SqlParams& params = {});

    // A live query of sql with bound params; map turns the rows into the
    // value (on the worker). The caller owns the result.
    template <class T>
    std::unique_ptr<LiveQuery<T>> watch(const QString& sql, const SqlParams& params,
                                        std::function<T(const SqlRows&)> map)
    {
        auto query = std::make_unique<LiveQuery<T>>();
        auto entry = std::make_shared<DatabaseWorker::LiveEntry>();
        entry->sql = sql;
        entry->params = params;
        entry->sink = query->sink();
        entry->map = [map = std::move(map)](const SqlRows& rows) -> std::function<void(LiveQueryBase*)> {
            auto value = std::make_shared<T>(map(rows));
            return [value](LiveQueryBase* q) { static_cast<LiveQuery<T>*>(q)->deliver(std::move(*value)); };
        };
        _worker->addLive(std::move(entry));
        return query;
    }

    // A live query whose value the source computes on the worker (see
    // LiveSource); its runs must apply values of type T.
    template <class T>
    std::unique_ptr<LiveQuery<T>> watchSource(std::shared_ptr<LiveSource> source)
    {
        auto query = std::make_unique<LiveQuery<T>>();
        auto entry = std::make_shared<DatabaseWorker::LiveEntry>();
        entry->source = std::move(source);
        entry->sink = query->sink();
        _worker->addLive(std::move(entry));
        return query;
    }

    // Ends once nothing sent before it waits to run: the jobs ran, and every
    // live query that they made dirty has run again and posted its rows
    // (which reach their queries through the event loop after this).
    QFuture<void> settled();

    // Runs what was sent before, ends every live query (closed()), closes
    // the connection and stops the worker. Later calls fail.
    QFuture<void> close();

private:
    template <class F>
    auto send(F fn, bool inTransaction) -> QFuture<std::invoke_result_t<F&, Connection&>>
    {
        using R = std::invoke_result_t<F&, Connection&>;
        PromiseHandoff<R> promise(_line);
        auto future = promise.future();
        auto body = std::make_shared<F>(std::move(fn));
        DatabaseWorker::Job job;
        job.run = [promise, body, inTransaction](Connection& connection) {
            try {
                if constexpr (std::is_void_v<R>) {
                    if (inTransaction)
                        connection.transaction(*body);
                    else
                        (*body)(connection);
                    promise.deliver();
                } else {
                    promise.deliver(inTransaction ? connection.transaction(*body) : (*body)(connection));
                }
            } catch (...) {
                promise.fail(std::current_exception());
            }
        };
        job.fail = [promise](std::exception_ptr error) { promise.fail(error); };
        _worker->enqueue(std::move(job));
        return future;
    }

    std::shared_ptr<HandoffLine> _line = makeHandoffLine();
    std::unique_ptr<DatabaseWorker> _worker;
};

} // namespace varnoq
