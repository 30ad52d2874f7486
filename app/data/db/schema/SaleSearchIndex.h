#pragma once

#include "data/db/engine/CommitFollower.h"

#include <QString>

#include <memory>

struct sqlite3;

namespace varnoq {

class Connection;

// The text index of the sales history search: what the search matches
// literally (the sale id, the staff name and each line name, folded by
// foldedText, one per line) as an FTS5 trigram table, one entry per sale under the
// sale's rowid.
//
// It lives in a companion file beside the store file (path + ".search"),
// attached to the store connection as "search", so that the store file
// keeps exactly its own tables and indexes for other tills, backups and
// exports. TEMP triggers on sales and sale_items note every sale a write of
// this connection touches (checkout, void, applied sync data, adoption,
// any other statement); after each worker job the noted sales' entries are
// made again in one transaction of the companion, before any live query
// runs again.
// The companion is journalled apart (WAL): a commit is not atomic across
// the two files, so every open checks that the companion saw the same
// writes (row counts and highest rowids of both tables); a missing, newer,
// unreadable or out-of-step companion is built again from the store file,
// in slices of sliceSales sales run by the worker when it is idle (see
// Connection::setIdleWork). Until the check or the build is done, and
// whenever the companion cannot be used, the search reads the sales as
// before. An in-memory store gets an in-memory index.
class SaleSearchIndex : public CommitFollower
{
public:
    enum class State { off, checking, building, ready };

    // Sales indexed by one slice of the build.
    static constexpr int sliceSales = 250;

    // Gives the store connection the SQL function varnoq_fold(text), the
    // text folded by foldedText, which the entries and the search's scan
    // compare. Run by open before anything else; never throws.
    static void registerFold(Connection& connection);
    // The same on a plain SQLite connection (the benchmarks' raw statements).
    static void registerFold(sqlite3* db);

    // The companion's name beside the store file.
    static const QString& fileSuffix();

    // Attaches the companion, creates its tables when new, sets up the
    // triggers and gives the worker the check (and build) to do. Never
    // throws: a companion that cannot be made leaves the index off. Run by
    // the store database at every open, outside any transaction.
    static void open(Connection& connection);
    // The index of the connection (off when open never ran on it).
    static std::shared_ptr<SaleSearchIndex> of(Connection& connection);

    State state() const { return _state; }
    bool ready() const { return _state == State::ready; }

    // The FTS5 query that finds, among others, every entry holding text
    // (a phrase of its first characters; the caller checks the text
    // itself), or an empty text when the index cannot answer it: fewer
    // than three characters, a line break or a NUL.
    static QString matchOf(const QString& text);

    // Forgets every entry and builds the index again in slices.
    void rebuild(Connection& connection);
    // One step of the worker's idle work: the check, one slice of the
    // build, or a checkpoint of the companion's log. True while more
    // remains.
    bool step(Connection& connection);

    // Makes the entries of the sales that the job's commits touched.
    void afterCommits(Connection& connection, const QSet<QString>& written) noexcept override;

    // The companion's log is copied back into its file (a checkpoint, with
    // two syncs) by the idle work once it holds this many pages, not at the
    // end of the commit that fills it as SQLite would, which made the next
    // checkout wait for it; a job queued meanwhile stops the copy, which
    // runs again later. After forcedCheckpoints stopped copies one runs to
    // its end, so that the log cannot grow for ever on a busy till.
    static constexpr int checkpointPages = 1000;
    static constexpr int forcedCheckpoints = 8;
    // Sales back to back leave the worker no idle time at all: once the
    // log holds this many pages, the copy runs at the end of the job whose
    // commit passed the mark, after its caller has its result, so that one
    // job in some hundreds waits for it and the log stays about this size.
    static constexpr int logPagesLimit = checkpointPages + checkpointPages / 4;
    // Pages in the companion's log since its last checkpoint.
    int logPages() const { return _logPages; }

    ~SaleSearchIndex() override;

private:
    void setUp(Connection& connection, const QString& file);
    bool inStep(Connection& connection);
    void scheduleWork(Connection& connection);
    bool buildStep(Connection& connection);
    bool checkpointDue() const { return _logPages >= checkpointPages; }
    void checkpoint(Connection& connection);
    void copyLog(Connection& connection);
    static int onLogCommit(void* self, sqlite3* db, const char* name, int pages);

    State _state = State::off;
    sqlite3* _hooked = nullptr;
    int _logPages = 0;
    int _stoppedCheckpoints = 0;
};

} // namespace varnoq
