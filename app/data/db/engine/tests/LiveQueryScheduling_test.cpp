// How the worker orders jobs and live-query re-runs, and what it keeps for
// live queries that are gone.
#include "data/db/engine/Database.h"
#include "data/db/engine/tests/HeldWorker.h"
#include "data/db/engine/SqliteException.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <future>
#include <malloc.h>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace varnoq;

// Present in sanitizer builds: empties the allocator's quarantine.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

namespace {

template <class T>
T await(QFuture<T> future)
{
    future.waitForFinished();
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// Called by the statement of a live query as it starts: counts the runs.
std::atomic<int> probeCalls{0};

void probe(sqlite3_context* context, int, sqlite3_value**)
{
    ++probeCalls;
    sqlite3_result_int(context, 1);
}

class LiveSchedulingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _db = Database::open(QStringLiteral(":memory:"));
        await(_db->transaction([](Connection& c) {
            c.execute(QStringLiteral("CREATE TABLE items (id TEXT PRIMARY KEY, qty INTEGER NOT NULL)"));
            c.execute(QStringLiteral("CREATE TABLE cfg (n INTEGER NOT NULL)"));
            c.execute(QStringLiteral("INSERT INTO cfg (n) VALUES (1)"));
        }));
    }

    void TearDown() override { await(_db->close()); }

    std::shared_ptr<Database> _db;
};

} // namespace

TEST_F(LiveSchedulingTest, QueuedJobsGoBeforeTheReRunOfAnEarlierWrite)
{
    auto runs = std::make_shared<std::atomic<int>>(0);
    auto live = _db->watch<qint64>(QStringLiteral("SELECT coalesce(sum(qty), 0) AS s FROM items"), {},
                                   [runs](const SqlRows& rows) {
                                       ++*runs;
                                       return rows.at(0).integer(u"s");
                                   });
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->value() == 0; }, 30000));

    // Hold the worker until the write and the jobs after it are queued.
    HeldWorker held(*_db);
    _db->execute(QStringLiteral("INSERT INTO items (id, qty) VALUES ('a', 3)"));
    _db->run([](Connection&) { QThread::msleep(120); }); // a slow job behind the write
    auto seen = _db->run([runs](Connection&) { return runs->load(); });
    held.release();

    EXPECT_EQ(await(seen), 1); // the re-run waited for every queued job
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->value() == 3; }, 30000));
    EXPECT_EQ(runs->load(), 2);
}

TEST_F(LiveSchedulingTest, AJobStopsAReRunInProgressWhichRunsAgainAfterIt)
{
    await(_db->run([](Connection& c) {
        sqlite3_create_function_v2(c.handle(), "probe", 0, SQLITE_UTF8, nullptr, &probe, nullptr, nullptr, nullptr);
    }));
    probeCalls = 0;
    // Counts to cfg.n: long for a large n.
    auto live = _db->watch<qint64>(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT probe() UNION ALL"
                                                  " SELECT x + 1 FROM c WHERE x < (SELECT n FROM cfg))"
                                                  " SELECT count(*) AS n FROM c"),
                                   {}, [](const SqlRows& rows) { return rows.at(0).integer(u"n"); });
    std::vector<qint64> values;
    live->subscribe(live.get(), [&values](const qint64& v) { values.push_back(v); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->value() == 1; }, 30000));

    await(_db->execute(QStringLiteral("UPDATE cfg SET n = 30000000")));
    ASSERT_TRUE(QTest::qWaitFor([] { return probeCalls.load() >= 2; }, 30000)); // the long re-run is under way
    auto write = _db->execute(QStringLiteral("UPDATE cfg SET n = 3"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return write.isFinished(); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->value() == 3; }, 30000));
    // The stopped run sent nothing; the one after the write did.
    EXPECT_EQ(values, (std::vector<qint64>{1, 3}));
}

TEST_F(LiveSchedulingTest, ADroppedLiveQueryStopsOnTheWorker)
{
    await(_db->run([](Connection& c) {
        sqlite3_create_function_v2(c.handle(), "probe", 0, SQLITE_UTF8, nullptr, &probe, nullptr, nullptr, nullptr);
    }));
    await(_db->execute(QStringLiteral("UPDATE cfg SET n = 2000000000")));
    const QString counting = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT probe() UNION ALL"
                                            " SELECT x + 1 FROM c WHERE x < (SELECT n FROM cfg))"
                                            " SELECT count(*) AS n FROM c");
    const auto map = [](const SqlRows& rows) { return rows.at(0).integer(u"n"); };

    // Dropped during its first run (a newer filter took its place); no
    // job waits behind it to stop it.
    probeCalls = 0;
    auto first = _db->watch<qint64>(counting, {}, map);
    ASSERT_TRUE(QTest::qWaitFor([] { return probeCalls.load() >= 1; }, 30000));
    first.reset();
    auto next = _db->run([](Connection&) { return 1; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return next.isFinished(); }, 30000)) << "the dropped first run went on";
    next.waitForFinished();
}

TEST_F(LiveSchedulingTest, IdleWorkRunsStepByStepAfterQueuedJobs)
{
    auto steps = std::make_shared<std::vector<int>>();
    // Hold the worker until the work and the job after it are queued.
    HeldWorker held(*_db);
    _db->run([steps](Connection& c) {
        c.setIdleWork([steps](Connection&) {
            steps->push_back(0);
            return steps->size() < 3;
        });
    });
    auto job = _db->run([steps](Connection&) { return steps->size(); });
    held.release();
    EXPECT_EQ(await(job), 0u); // queued jobs first
    ASSERT_TRUE(QTest::qWaitFor([&] { return await(_db->run([steps](Connection& c) {
                                               return steps->size() == 3 && !c.hasIdleWork();
                                           })); },
                                5000));
}

// A step's yielding part (a checkpoint, say) gives way to a job queued while
// it runs, and does not start once a job is waiting.
TEST_F(LiveSchedulingTest, AQueuedJobStopsTheYieldingPartOfAnIdleStep)
{
    struct Step
    {
        std::promise<void> running;
        std::promise<void> jobQueued;
        std::atomic<int> outcome{-1};
    };
    // The job arrives while the part's statement runs, or inside the part
    // just before its statement starts (SQLite clears an interrupt there).
    for (const bool beforeTheStatement : {false, true}) {
        SCOPED_TRACE(beforeTheStatement ? "queued before the statement" : "queued during the statement");
        auto step = std::make_shared<Step>();
        auto running = step->running.get_future();
        await(_db->run([step, beforeTheStatement](Connection& c) {
            c.setIdleWork([step, beforeTheStatement](Connection& connection) {
                connection.yieldingToJobs([&] {
                    step->running.set_value();
                    if (beforeTheStatement)
                        step->jobQueued.get_future().wait();
                    try {
                        // Runs for minutes unless stopped.
                        connection.select(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1"
                                                         " FROM n WHERE k < 10000000000) SELECT COUNT(*) AS c FROM n"));
                        step->outcome = SQLITE_OK;
                    } catch (const SqliteException& e) {
                        step->outcome = e.code();
                    }
                });
                return false;
            });
        }));
        running.wait();
        auto job =
            _db->run([](Connection& c) { return c.selectOne(QStringLiteral("SELECT 7 AS n"))->integer(u"n"); });
        step->jobQueued.set_value();
        ASSERT_TRUE(QTest::qWaitFor([&] { return job.isFinished(); }, 30000)) << "the job waited for the idle step";
        EXPECT_EQ(job.result(), 7); // the stop reached the step only
        EXPECT_EQ(step->outcome.load(), SQLITE_INTERRUPT);
    }
}

TEST_F(LiveSchedulingTest, AYieldingPartDoesNotStartOnceAJobIsQueued)
{
    struct Step
    {
        std::promise<void> started;
        std::promise<void> jobQueued;
        std::atomic<int> ran{-1};
    };
    auto step = std::make_shared<Step>();
    auto started = step->started.get_future();
    await(_db->run([step](Connection& c) {
        c.setIdleWork([step](Connection& connection) {
            step->started.set_value();
            step->jobQueued.get_future().wait();
            step->ran = connection.yieldingToJobs([] {}) ? 1 : 0;
            return false;
        });
    }));
    started.wait();
    auto job = _db->run([](Connection&) { return 1; });
    step->jobQueued.set_value();
    EXPECT_EQ(await(job), 1);
    EXPECT_EQ(step->ran.load(), 0);
    // Outside an idle step nothing stops it.
    EXPECT_TRUE(await(_db->run([](Connection& c) { return c.yieldingToJobs([] {}); })));
}

namespace {

// A read in three parts of the sum of the items' quantities, noting each
// start and part in the log; atStart runs as each reading starts.
struct PartedSum
{
    int part = 0;
    qint64 sum = 0;
};

QFuture<qint64> partedSum(Database& db, std::shared_ptr<std::vector<QString>> log,
                          std::function<void()> atStart = {})
{
    return db.readInSlices<PartedSum, qint64>(
        {QStringLiteral("items")},
        [log] {
            log->push_back(QStringLiteral("start"));
            return PartedSum{};
        },
        [log, atStart](PartedSum& read, Connection& c, const std::function<bool()>& yield) -> std::optional<qint64> {
            if (read.part == 0 && atStart)
                atStart();
            for (;;) {
                read.sum += c.selectOne(QStringLiteral("SELECT coalesce(sum(qty), 0) AS s FROM items WHERE"
                                                       " CAST(substr(id, 2) AS INTEGER) % 3 = ?"),
                                        {read.part})
                                ->integer(u"s");
                log->push_back(QStringLiteral("part %1").arg(read.part));
                if (++read.part == 3)
                    return read.sum;
                if (yield())
                    return std::nullopt;
            }
        });
}

} // namespace

// Jobs sent while a read in slices runs go between its parts, before its
// end (a write of a table it does not read leaves it be); settled() waits
// for its end; with nothing queued it runs through.
TEST_F(LiveSchedulingTest, ASlicedReadGivesWayToJobsSentMeanwhile)
{
    await(_db->execute(QStringLiteral("INSERT INTO items (id, qty) VALUES ('i1', 1), ('i2', 20), ('i3', 300)")));
    auto log = std::make_shared<std::vector<QString>>();
    HeldWorker held(*_db);
    auto read = partedSum(*_db, log);
    auto job = _db->transaction([log](Connection& c) {
        c.execute(QStringLiteral("UPDATE cfg SET n = n + 1"));
        log->push_back(QStringLiteral("job"));
    });
    auto settled = _db->settled();
    held.release();
    await(settled);
    EXPECT_TRUE(read.isFinished());
    EXPECT_EQ(read.result(), 321);
    EXPECT_EQ(*log, (std::vector<QString>{QStringLiteral("start"), QStringLiteral("part 0"), QStringLiteral("job"),
                                          QStringLiteral("part 1"), QStringLiteral("part 2")}));

    log->clear();
    EXPECT_EQ(await(partedSum(*_db, log)), 321);
    EXPECT_EQ(*log, (std::vector<QString>{QStringLiteral("start"), QStringLiteral("part 0"), QStringLiteral("part 1"),
                                          QStringLiteral("part 2")}));
}

// A job that writes a table the read reads starts it again, so it reads
// one state of the file; after kReadRestarts restarts it runs to its end.
TEST_F(LiveSchedulingTest, AWriteBetweenTheSlicesOfAReadStartsItAgain)
{
    await(_db->execute(QStringLiteral("INSERT INTO items (id, qty) VALUES ('i1', 1), ('i2', 20)")));
    auto log = std::make_shared<std::vector<QString>>();
    auto writes = std::make_shared<std::vector<QFuture<void>>>();
    Database* db = _db.get();
    // Each reading's start sends a write of the items, as a checkout
    // arriving meanwhile would.
    auto read = partedSum(*_db, log, [db, log, writes] {
        const int n = int(writes->size()) + 1;
        writes->push_back(db->transaction([log, n](Connection& c) {
            c.execute(QStringLiteral("INSERT INTO items (id, qty) VALUES (?, ?)"), {QStringLiteral("w%1").arg(n), 1000 * n});
            log->push_back(QStringLiteral("w%1").arg(n));
        }));
    });
    const qint64 sum = await(read);
    await(_db->settled());
    ASSERT_EQ(writes->size(), size_t(Database::kReadRestarts + 1));
    std::vector<QString> expected;
    for (int n = 1; n <= Database::kReadRestarts; ++n)
        expected.insert(expected.end(), {QStringLiteral("start"), QStringLiteral("part 0"), QStringLiteral("w%1").arg(n)});
    expected.insert(expected.end(), {QStringLiteral("start"), QStringLiteral("part 0"), QStringLiteral("part 1"),
                                     QStringLiteral("part 2"), QStringLiteral("w%1").arg(Database::kReadRestarts + 1)});
    EXPECT_EQ(*log, expected);
    // The writes before its last start, and not the one after.
    qint64 written = 0;
    for (int n = 1; n <= Database::kReadRestarts; ++n)
        written += 1000 * n;
    EXPECT_EQ(sum, 21 + written);
}

#ifdef __linux__
namespace {

qint64 residentBytes()
{
    if (__sanitizer_purge_allocator)
        __sanitizer_purge_allocator();
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    qint64 size = 0;
    qint64 resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace

TEST(LiveQueryMemoryTest, ClosingALiveQueryReleasesItsLastResultAtOnce)
{
    auto db = Database::open(QStringLiteral(":memory:"));
    // 40 rows of 400 characters: some 40 KB of result rows per query.
    await(db->transaction([](Connection& c) {
        c.execute(QStringLiteral("CREATE TABLE big (id INTEGER PRIMARY KEY, body TEXT NOT NULL)"));
        c.execute(QStringLiteral("INSERT INTO big (body) SELECT hex(zeroblob(200)) || x FROM"
                                 " (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 40)"
                                 " SELECT x FROM n)"));
    }));
    const auto openAndClose = [&db](int count) {
        std::vector<std::unique_ptr<LiveQuery<int>>> open;
        for (int i = 0; i < count; ++i) {
            open.push_back(db->watch<int>(QStringLiteral("SELECT id, body FROM big"), {},
                                          [](const SqlRows& rows) { return int(rows.size()); }));
        }
        const bool all = QTest::qWaitFor(
            [&] { return std::all_of(open.begin(), open.end(), [](const auto& q) { return q->hasValue(); }); }, 30000);
        open.clear();
        await(db->run([](Connection&) {})); // the worker has had its turn
        QCoreApplication::processEvents();
        return all;
    };

    ASSERT_TRUE(openAndClose(500));
    const qint64 before = residentBytes();
    for (int batch = 0; batch < 19; ++batch)
        ASSERT_TRUE(openAndClose(500));
    const qint64 after = residentBytes();
    // Kept results would hold some 400 MB here.
    EXPECT_LT(after - before, qint64(48) << 20) << "before " << before << ", after " << after;
    await(db->close());
}
#endif
