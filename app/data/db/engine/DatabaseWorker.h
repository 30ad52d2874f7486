#pragma once

#include "data/db/engine/MigrationStrategy.h"
#include "data/db/engine/SqlRow.h"

#include <QSet>
#include <QString>
#include <QThread>

#include <chrono>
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
class LiveQueryBase;

// The background thread of one database file. Owns the SQLite connection,
// opens (and creates or upgrades) the file before the first job, runs jobs
// one at a time in the order sent, and re-runs the live queries whose
// tables a committed job wrote. Used through Database.
class DatabaseWorker : public QThread
{
public:
    struct Job
    {
        std::function<void(Connection&)> run;          // on success of the open
        std::function<void(std::exception_ptr)> fail;  // when the file cannot be opened or is closed
    };

    struct LiveEntry
    {
        QString sql;
        SqlParams params;
        // Maps the rows on the worker and returns what the UI thread applies.
        std::function<std::function<void(LiveQueryBase*)>(const SqlRows&)> map;
        std::shared_ptr<LiveSink> sink;
        QSet<QString> tables;
        std::optional<SqlRows> last;
        bool dirty = false;
    };

    DatabaseWorker(std::function<QString()> path, QString name);
    ~DatabaseWorker() override;

    void setMigration(MigrationStrategy migration);

    // Queues a job; a closed worker fails it at once.
    void enqueue(Job job);
    void addLive(std::shared_ptr<LiveEntry> entry);
    // Queues the close: jobs sent before it still run; later ones fail.
    void requestClose(std::function<void()> done);

protected:
    void run() override;

private:
    void ensureOpen();
    void runJob(Job& job);
    void markWrites();
    void refreshDirty();
    void refresh(LiveEntry& entry);
    void closeConnection();

    std::function<QString()> _path;
    MigrationStrategy _migration;
    std::unique_ptr<Connection> _connection;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _queue;
    bool _closing = false;
    std::function<void()> _closeDone;

    std::vector<std::shared_ptr<LiveEntry>> _live;
    std::optional<std::chrono::steady_clock::time_point> _dirtySince;
};

} // namespace varnoq
