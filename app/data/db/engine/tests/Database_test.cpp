/*
 * Tests the database from the outside: jobs go to its worker thread and come back as futures,
 * while live queries report through signals. Most tests use a fixture with a fresh file and two
 * small tables; the last two open paths that cannot work. Futures are awaited by blocking, but
 * live query results arrive only when the test thread's event loop turns. A test for a missing
 * signal therefore first lets the worker settle and then runs the loop once.
 */
#include "data/db/engine/Database.h"
#include "data/db/engine/tests/HeldWorker.h"
#include "data/db/engine/InvalidDataException.h"
#include "data/db/engine/SqliteException.h"
#include "data/db/engine/Statement.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <future>

using namespace varnoq;

namespace {

// Blocks the calling thread without running its event loop, so it suits work done by the worker
// but not signals. An exception from the job is thrown again here, also for a void future, where
// waitForFinished() is the only call that can raise it.
template <class T>
T await(QFuture<T> future)
{
    future.waitForFinished();
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running.
        ASSERT_TRUE(_dir.isValid());
        _db = Database::open(_dir.filePath(QStringLiteral("test.db")));
        await(_db->transaction([](Connection& c) {
            c.execute(QStringLiteral("CREATE TABLE items (id TEXT PRIMARY KEY, qty INTEGER NOT NULL)"));
            c.execute(QStringLiteral("CREATE TABLE other (id TEXT PRIMARY KEY)"));
        }));
    }

    // The sum over no rows is NULL, on which integer() would throw; coalesce turns it into 0, the
    // first value the tests expect. The condition on id gives the query a bound parameter and
    // leaves out just a row named "ignored".
    std::unique_ptr<LiveQuery<qint64>> watchSum()
    {
        return _db->watch<qint64>(QStringLiteral("SELECT coalesce(sum(qty), 0) AS s FROM items WHERE id <> ?"),
                                  {QStringLiteral("ignored")},
                                  [](const SqlRows& rows) { return rows.at(0).integer(u"s"); });
    }

    // Every job sent so far ran and every re-run it caused posted its rows;
    // one turn of the event loop delivers them. Before checking that a
    // change was NOT emitted.
    void settleLive()
    {
        await(_db->settled());
        QCoreApplication::processEvents();
    }

    // Declared before _db because members are destroyed in reverse order: the fixture lets go of
    // the database before the folder is removed.
    QTemporaryDir _dir;
    std::shared_ptr<Database> _db;
};

} // namespace

TEST_F(DatabaseTest, BindsEveryKindOfValueAndReadsItBack)
{
    const auto rows = await(_db->run([](Connection& c) {
        // The integer is 2^53 + 1, which a double cannot hold: a detour through one would give
        // 9007199254740992. The quotes in the text would break a statement built by pasting values
        // in.
        return c.select(QStringLiteral("SELECT ? AS i, ? AS t, ? AS n, ? AS b, ? AS r"),
                        {qint64(9007199254740993LL), QStringLiteral("Kopi 'Susu' \u00e9"), std::nullopt, true, 1.5});
    }));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].integer(u"i"), 9007199254740993LL);
    EXPECT_EQ(rows[0].text(u"t"), QStringLiteral("Kopi 'Susu' \u00e9"));
    EXPECT_TRUE(rows[0].value(u"n").isNull());
    EXPECT_EQ(rows[0].optionalText(u"n"), std::nullopt);
    // A bool is stored as the integer 1, as SQLite has no type of its own for it.
    EXPECT_TRUE(rows[0].boolean(u"b"));
    EXPECT_DOUBLE_EQ(rows[0].value(u"r").toReal(), 1.5);
}

// Reads the same rows twice, through the column readers and through SqlRow, and compares the two.
// The data includes null, an empty text and an empty blob. The last column holds 1.5 and then 2,
// so its kind has to come from each value and not from the column.
TEST_F(DatabaseTest, ReadsColumnsStraightFromTheStatementAsRowsGiveThem)
{
    const QString sql = QStringLiteral("SELECT * FROM (VALUES (9007199254740993, 'Kopi \u00e9', NULL, x'00ff', 1.5),"
                                       " (-3, '', 'x', x'', 2))");
    struct Read
    {
        std::vector<SqlValue::Kind> kinds;
        qint64 integer = 0;
        QString text;
        QByteArray utf8;
    };
    const auto [rows, reads] = await(_db->run([sql](Connection& c) {
        std::vector<Read> reads;
        c.selectEachStep(sql, {}, [&reads](const Statement& s) {
            // The kinds are collected before the reads, since a read that converts may change the
            // kind reported afterwards.
            Read r;
            for (int i = 0; i < 5; ++i)
                r.kinds.push_back(s.kind(i));
            r.integer = s.integer(0);
            r.text = s.text(1);
            // Copied because the view ends with the next step.
            r.utf8 = s.utf8(1).toByteArray();
            reads.push_back(r);
        });
        return std::make_pair(c.select(sql), reads);
    }));
    ASSERT_EQ(reads.size(), 2u);
    ASSERT_EQ(rows.size(), 2u);
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(reads[i].kinds[size_t(column)], rows[i].value(column).kind()) << i << "/" << column;
        EXPECT_EQ(reads[i].integer, rows[i].value(0).toInteger());
        EXPECT_EQ(reads[i].text, rows[i].value(1).toText());
        EXPECT_EQ(reads[i].utf8, rows[i].value(1).toText().toUtf8());
    }
    // The loop above only shows that both paths agree; this fixes the kinds themselves, in case
    // both were wrong in the same way.
    EXPECT_EQ(reads[0].kinds, (std::vector<SqlValue::Kind>{SqlValue::Kind::Integer, SqlValue::Kind::Text,
                                                           SqlValue::Kind::Null, SqlValue::Kind::Blob,
                                                           SqlValue::Kind::Real}));
}

// Pasted into the statement, this text would close the literal and drop the table. Bound as a
// parameter it is stored unchanged, and the SELECT shows that the table is still there.
TEST_F(DatabaseTest, ParametersAreNeverSqlText)
{
    const QString hostile = QStringLiteral("x'); DROP TABLE items; --");
    await(_db->execute(QStringLiteral("INSERT INTO items (id, qty) VALUES (?, ?)"), {hostile, 1}));
    const auto rows = await(_db->select(QStringLiteral("SELECT id FROM items")));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(u"id"), hostile);
}

TEST_F(DatabaseTest, WrongParameterCountFails)
{
    // One value for two placeholders: checkCount() throws before anything is bound.
    EXPECT_THROW(await(_db->execute(QStringLiteral("INSERT INTO items (id, qty) VALUES (?, ?)"), {1})),
                 DatabaseException);
}

// The third insert repeats the key 'a', so the two earlier ones, in different tables, must vanish
// with it.
TEST_F(DatabaseTest, TransactionRollsBackEverythingOnException)
{
    auto failing = _db->transaction([](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO items (id, qty) VALUES ('a', 1)"));
        c.execute(QStringLiteral("INSERT INTO other (id) VALUES ('b')"));
        c.execute(QStringLiteral("INSERT INTO items (id, qty) VALUES ('a', 2)")); // primary key
    });
    try {
        await(failing);
        FAIL() << "expected a constraint failure";
    } catch (const SqliteException& e) {
        // code() keeps the low byte: the extended code of a primary key violation is 1555, and
        // 1555 & 0xff is 19, SQLITE_CONSTRAINT.
        EXPECT_EQ(e.code(), SQLITE_CONSTRAINT);
    }
    const auto counts = await(_db->select(
        QStringLiteral("SELECT (SELECT count(*) FROM items) AS i, (SELECT count(*) FROM other) AS o")));
    EXPECT_EQ(counts[0].integer(u"i"), 0);
    EXPECT_EQ(counts[0].integer(u"o"), 0);
    // The connection is usable again.
    EXPECT_EQ(await(_db->execute(QStringLiteral("INSERT INTO items (id, qty) VALUES ('a', 1)"))), 1);
}

// The inner exception is caught inside the outer job, so the outer transaction ends normally and
// commits. Only 'outer' may remain.
TEST_F(DatabaseTest, NestedTransactionFailureRollsBackOnlyTheInnerPart)
{
    await(_db->transaction([](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO items (id, qty) VALUES ('outer', 1)"));
        try {
            c.transaction([](Connection& inner) {
                inner.execute(QStringLiteral("INSERT INTO items (id, qty) VALUES ('inner', 1)"));
                throw std::runtime_error("inner fails");
            });
        } catch (const std::runtime_error&) {
        }
    }));
    const auto rows = await(_db->select(QStringLiteral("SELECT id FROM items ORDER BY id")));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(u"id"), QStringLiteral("outer"));
}

TEST_F(DatabaseTest, JobsRunInOrderOnOneWorkerThread)
{
    QList<QFuture<int>> futures;
    for (int i = 0; i < 50; ++i)
        futures << _db->execute(QStringLiteral("INSERT INTO items (id, qty) VALUES (?, ?)"), {QString::number(i), i});
    const auto last = await(_db->select(QStringLiteral("SELECT count(*) AS n, max(qty) AS m FROM items")));
    // None of the inserts was awaited. The SELECT was sent last, so its result must mean that the
    // 50 jobs before it are finished.
    for (auto& f : futures)
        EXPECT_TRUE(f.isFinished());
    EXPECT_EQ(last[0].integer(u"n"), 50);
    const auto threadOfJob = await(_db->run([](Connection&) { return QThread::currentThread(); }));
    EXPECT_NE(threadOfJob, QThread::currentThread());
}

TEST_F(DatabaseTest, ResultsContinueOnTheUiThread)
{
    QObject context;
    QThread* seen = nullptr;
    int value = 0;
    // The context object lives on the test's thread, so the continuation is delivered there by the
    // event loop. That is why the test waits with qWaitFor(), which runs the loop, and not with
    // await(), which would block it.
    _db->run([](Connection&) { return 42; }).then(&context, [&](int v) {
        seen = QThread::currentThread();
        value = v;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return value == 42; }, 30000));
    EXPECT_EQ(seen, QThread::currentThread());
}

TEST_F(DatabaseTest, LiveQueryEmitsAtOnceThenAfterWritesToItsTable)
{
    auto live = watchSum();
    QSignalSpy spy(live.get(), &LiveQueryBase::changed);
    // The first value also comes through the event loop, so a spy attached after watchSum() does
    // not miss it.
    ASSERT_TRUE(spy.wait(30000));
    EXPECT_EQ(live->value(), 0);

    await(_db->execute(QStringLiteral("INSERT INTO items (id, qty) VALUES ('a', 3)")));
    // Waiting for each value before the next write keeps two writes from being merged into one
    // re-run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->value() == 3; }, 30000));
    await(_db->execute(QStringLiteral("UPDATE items SET qty = 5 WHERE id = 'a'")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->value() == 5; }, 30000));
    await(_db->execute(QStringLiteral("DELETE FROM items")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->value() == 0; }, 30000));
    // The four emissions are 0 at the start, then 3, 5 and 0 again.
    EXPECT_EQ(spy.count(), 4);
}

TEST_F(DatabaseTest, LiveQuerySeesWritesInsideMultiTableTransaction)
{
    auto live = watchSum();
    QSignalSpy spy(live.get(), &LiveQueryBase::changed);
    ASSERT_TRUE(spy.wait(30000));
    await(_db->transaction([](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO other (id) VALUES ('x')"));
        c.execute(QStringLiteral("INSERT INTO items (id, qty) VALUES ('a', 2)"));
        c.execute(QStringLiteral("INSERT INTO items (id, qty) VALUES ('b', 4)"));
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->value() == 6; }, 30000));
    // The value 6 may be there while a surplus emission is still on its way; settling first makes
    // the count below reliable.
    settleLive();
    EXPECT_EQ(spy.count(), 2); // the first value, then one for the whole transaction
}

// Three writes that must stay silent: one to a table the query does not read, one that matches no
// row and leaves the sum at 0, and one that is rolled back. The count stays at the single first
// emission.
TEST_F(DatabaseTest, LiveQueryIgnoresOtherTablesUnchangedResultsAndRolledBackWrites)
{
    auto live = watchSum();
    QSignalSpy spy(live.get(), &LiveQueryBase::changed);
    ASSERT_TRUE(spy.wait(30000));
    await(_db->execute(QStringLiteral("INSERT INTO other (id) VALUES ('x')")));
    await(_db->execute(QStringLiteral("UPDATE items SET qty = 1 WHERE id = 'none'")));
    auto failing = _db->transaction([](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO items (id, qty) VALUES ('a', 2)"));
        throw std::runtime_error("abandon");
    });
    EXPECT_THROW(await(failing), std::runtime_error);
    settleLive();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(live->value(), 0);
}

TEST_F(DatabaseTest, BurstOfWritesIsCoalesced)
{
    // In memory, so that the burst is not paced by the disk.
    _db = Database::open(QStringLiteral(":memory:"));
    // The new in-memory database starts empty; the tables from SetUp() are in the file.
    await(_db->execute(QStringLiteral("CREATE TABLE items (id TEXT PRIMARY KEY, qty INTEGER NOT NULL)")));
    auto live = watchSum();
    QSignalSpy spy(live.get(), &LiveQueryBase::changed);
    ASSERT_TRUE(spy.wait(30000));
    // Hold the worker until the whole burst is queued.
    HeldWorker held(*_db);
    QFuture<int> last;
    // Keeping only the last future is enough: jobs run in order, so the 199 before it are done
    // when it is. Each row adds 1, which gives the sum of 200.
    for (int i = 0; i < 200; ++i)
        last = _db->execute(QStringLiteral("INSERT INTO items (id, qty) VALUES (?, 1)"), {QString::number(i)});
    held.release();
    await(last);
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->value() == 200; }, 30000));
    settleLive();
    EXPECT_EQ(spy.count(), 2); // the first value, then one after the whole burst
}

// settled() is asked for while the write is still queued, so it has to cover the write and also
// the re-run that the write causes.
TEST_F(DatabaseTest, SettledEndsOnceTheWritesLiveQueriesHavePostedTheirRows)
{
    auto live = watchSum();
    QSignalSpy spy(live.get(), &LiveQueryBase::changed);
    ASSERT_TRUE(spy.wait(30000));
    // Hold the worker so that the write and its re-run are still to come.
    HeldWorker held(*_db);
    _db->execute(QStringLiteral("INSERT INTO items (id, qty) VALUES ('a', 7)"));
    QFuture<void> settled = _db->settled();
    QCoreApplication::processEvents(); // the worker is held: nothing can end it yet
    EXPECT_FALSE(settled.isFinished());
    held.release();
    settled.waitForFinished();
    // The new rows were posted before it ended: one turn of the event loop
    // delivers them.
    QCoreApplication::processEvents();
    // Checked after a single turn of the loop and without qWaitFor(), as a retry would hide rows
    // that were posted too late.
    EXPECT_EQ(live->value(), 7);
}

TEST_F(DatabaseTest, SettledEndsAtOnceOnAClosedDatabase)
{
    await(_db->close());
    QFuture<void> settled = _db->settled();
    EXPECT_TRUE(settled.isFinished());
}

// The mapping accepts the empty table and throws once there is a row. A failed re-run must report
// its error and leave the last good value, 0, in place.
TEST_F(DatabaseTest, LiveQueryMappingFailureIsReported)
{
    auto live = _db->watch<int>(QStringLiteral("SELECT qty FROM items"), {}, [](const SqlRows& rows) -> int {
        if (!rows.empty())
            throw DatabaseException(QStringLiteral("bad row"));
        return 0;
    });
    QSignalSpy changed(live.get(), &LiveQueryBase::changed);
    QSignalSpy failed(live.get(), &LiveQueryBase::failed);
    // The first run has to be over before the insert; otherwise it could already see the row and
    // fail, and changed would not come.
    ASSERT_TRUE(changed.wait(30000));
    await(_db->execute(QStringLiteral("INSERT INTO items (id, qty) VALUES ('a', 1)")));
    ASSERT_TRUE(failed.wait(30000));
    EXPECT_TRUE(live->errorText().contains(QStringLiteral("bad row")));
    EXPECT_EQ(live->value(), 0);
}

TEST_F(DatabaseTest, CloseEndsLiveQueriesAndFailsLaterCalls)
{
    auto live = watchSum();
    QSignalSpy closed(live.get(), &LiveQueryBase::closed);
    auto pending = _db->execute(QStringLiteral("INSERT INTO items (id, qty) VALUES ('a', 1)"));
    await(_db->close());
    // The result is the number of rows changed.
    EXPECT_EQ(await(pending), 1); // sent before the close: still runs
    // The live query learns of the close through the event loop, so finishing close() alone does
    // not mean that it is closed yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->isClosed(); }, 30000));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_THROW(await(_db->select(QStringLiteral("SELECT 1"))), DatabaseException);
}

// Each query is dropped before the event loop has turned, so its first result may still be under
// way. There are no expectations: the test passes if late results do no harm when the loop runs at
// the end.
TEST_F(DatabaseTest, DestroyingLiveQueryBeforeItsValueIsSafe)
{
    for (int i = 0; i < 20; ++i) {
        auto live = watchSum();
        live.reset();
    }
    await(_db->execute(QStringLiteral("INSERT INTO items (id, qty) VALUES ('a', 1)")));
    await(_db->settled()); // the dropped queries' re-runs, had they run, have posted by now
    QCoreApplication::processEvents();
}

// A search statement opens several temporary b-trees (an IN list, a
// materialised subquery, an automatic index). Each takes memory for the
// pages it uses, not a block of twenty pages at once that the worker's heap
// gives back to the system after every statement and takes again, page
// fault by page fault, at the next.
TEST_F(DatabaseTest, TemporaryBTreesTakeOnlyThePagesTheyUse)
{
    await(_db->transaction([](Connection& c) {
        for (int i = 0; i < 50; ++i)
            c.execute(QStringLiteral("INSERT INTO items (id, qty) VALUES (?, ?)"), {QStringLiteral("i%1").arg(i), i});
    }));
    // The IN list is one temporary b-tree.
    const QString sql = QStringLiteral("SELECT id FROM items WHERE id IN (SELECT value FROM json_each(?))");
    const SqlParams params{QStringLiteral("[\"i1\",\"i7\",\"x\"]")};
    const auto growth = await(_db->run([&](Connection& c) {
        // The first run pays for compiling the statement and filling caches, so that the measured
        // run shows only what a repeat needs.
        c.select(sql, params); // prepared and kept
        sqlite3_int64 before = 0;
        sqlite3_int64 highest = 0;
        // The final 1 sets the high-water mark back to the current use. The next reading then
        // gives the peak of the one SELECT in between, and subtracting the use before it leaves
        // the growth. SQLite keeps this count for the whole process, so other connections at work
        // would distort it.
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &before, &highest, 1);
        // The table holds i1 and i7 but no x, hence two rows.
        EXPECT_EQ(c.select(sql, params).size(), 2u);
        sqlite3_int64 now = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &highest, 0);
        return highest - before;
    }));
    // Twenty pages of 4 KiB alone would be 80 KiB; the b-tree with its one
    // page takes about 20 KiB.
    EXPECT_LT(growth, 48 * 1024);
}

// open() itself does not report the problem; it surfaces in the future of the first statement.
// SQLite creates a missing file but not a missing folder.
TEST(DatabaseOpenTest, UnopenableFileFailsTheFirstStatement)
{
    auto db = Database::open(QStringLiteral("/nonexistent-folder/sub/x.db"));
    EXPECT_THROW(db->select(QStringLiteral("SELECT 1")).waitForFinished(), SqliteException);
}

TEST(DatabaseOpenTest, FileThatIsNotADatabaseFailsWithSqliteError)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("junk.db")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' lack the header that SQLite files begin with. SQLite reads the file only
    // when first needed, so the failure shows at a statement.
    f.write(QByteArray(4096, 'x'));
    // Closing writes out buffered data, so the database finds the full content.
    f.close();
    auto db = Database::open(f.fileName());
    db->setMigration({1, [](Connection&) {}, {}});
    EXPECT_THROW(db->select(QStringLiteral("SELECT 1")).waitForFinished(), SqliteException);
}
