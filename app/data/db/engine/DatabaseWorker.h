#pragma once

#include "data/db/engine/MigrationStrategy.h"
#include "data/db/engine/SqlRow.h"

#include <QSet>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace varnoq {

class Connection;
class LiveSink;
class LiveSource;
class LiveQueryBase;

// The background thread of one database file. Owns the SQLite connection,
// opens (and creates or upgrades) the file before the first job, runs jobs
// one at a time in the order sent, and re-runs the live queries whose
// tables a committed job wrote. Queued jobs always go first: the re-runs
// wait until the queue is empty (so a burst of writes re-runs each query
// once), run one query at a time, and a re-run that a new job finds in
// progress is stopped and run again after it. A run whose live query is
// dropped meanwhile stops. The connection's idle work runs last, one step
// at a time. A job may run in slices (Job::slice): between two slices the
// jobs queued meanwhile run first, and it goes on before any re-run or idle
// step; settled() and close() wait for its end. Used through Database.
class DatabaseWorker : public QThread
{
public:
    struct Job
    {
        std::function<void(Connection&)> run;          // on success of the open
        std::function<void(std::exception_ptr)> fail;  // when the file cannot be opened or is closed
        // In place of run, a job run in slices: called again, after the jobs
        // queued meanwhile, as long as it returns true (more remains).
        std::function<bool(Connection&)> slice;
        // Told, between two slices, the tables that the jobs run meanwhile
        // committed to.
        std::function<void(const QSet<QString>&)> written;
    };

    struct LiveEntry
    {
        QString sql;
        SqlParams params;
        // Maps the rows on the worker and returns what the UI thread applies.
        std::function<std::function<void(LiveQueryBase*)>(const SqlRows&)> map;
        // Or, in place of sql and map, code that computes the value itself.
        std::shared_ptr<LiveSource> source;
        std::shared_ptr<LiveSink> sink;
        QSet<QString> tables;
        std::optional<SqlRows> last;
        bool dirty = false;
        // The tables written since the last run (told to a source).
        QSet<QString> written;
    };

    DatabaseWorker(std::function<QString()> path, QString name);
    ~DatabaseWorker() override;

    void setMigration(MigrationStrategy migration);

    // Queues a job; a closed worker fails it at once.
    void enqueue(Job job);
    void addLive(std::shared_ptr<LiveEntry> entry);
    // Queues the close: jobs sent before it still run; later ones fail.
    void requestClose(std::function<void()> done);
    // Calls `done` on the worker once no job is queued and no live query
    // waits to run again (at once, here, when the worker is closing).
    void whenSettled(std::function<void()> done);

protected:
    void run() override;

private:
    enum class Outcome { Done, Interrupted };
    // What SQLite's progress handler looks at while a live query runs.
    struct Watch
    {
        DatabaseWorker* worker;
        LiveEntry* entry;
        bool yieldToJobs; // a re-run gives way to a queued job
    };

    void ensureOpen();
    void runJob(Job& job);
    // Runs one slice of a sliced job: true when more remains.
    bool runSlice(Job& job);
    void markWrites();
    bool hasDirty() const;
    bool hasIdleWork() const;
    void refreshNextDirty();
    Outcome refresh(LiveEntry& entry, bool first);
    void dropClosedLive();
    void releaseLiveSinks();
    void closeConnection();
    static int onProgress(void* self);

    std::function<QString()> _path;
    MigrationStrategy _migration;
    std::unique_ptr<Connection> _connection;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _queue;
    // Sliced jobs begun and not ended, in the order they were sent (only
    // the worker touches them).
    std::deque<Job> _parked;
    std::vector<std::function<void()>> _settledWaiters;
    bool _closing = false;
    bool _liveClosed = false; // a live query was cut off: drop what the worker keeps for it
    std::function<void()> _closeDone;
    // Read by SQLite's progress handler during a re-run: a job is waiting.
    std::atomic<bool> _jobWaiting = false;
    // The connection while it runs an idle step (under _mutex): a queued job
    // stops the step's yielding part.
    Connection* _idleStepOn = nullptr;

    std::vector<std::shared_ptr<LiveEntry>> _live;
};

} // namespace varnoq
