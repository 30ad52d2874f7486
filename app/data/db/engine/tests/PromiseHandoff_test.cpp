#include "data/db/engine/Database.h"
#include "data/db/engine/PromiseHandoff.h"
#include "data/db/engine/tests/HeldWorker.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>

using namespace varnoq;

namespace {

class PromiseHandoffTest : public ::testing::Test
{
protected:
    std::shared_ptr<Database> _db = Database::open(QStringLiteral(":memory:"));
};

} // namespace

// The worker only delivers: the future ends on the asking thread, so a
// continuation attached there never races the worker finishing it.
TEST_F(PromiseHandoffTest, AFutureEndsOnTheAskingThreadOnceItReturnsToItsEventLoop)
{
    std::atomic<QThread*> worker = nullptr;
    QFuture<int> answer = _db->run([&worker](Connection&) {
        worker = QThread::currentThread();
        return 42;
    });
    // The job has run on the worker; its future waits for this thread.
    while (!worker)
        QThread::yieldCurrentThread();
    EXPECT_FALSE(answer.isFinished());

    int seen = 0;
    QThread* continuedOn = nullptr;
    answer.then([&](int value) {
        seen = value;
        continuedOn = QThread::currentThread();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen == 42; }, 30000));
    EXPECT_EQ(continuedOn, QThread::currentThread());
    EXPECT_NE(worker, QThread::currentThread());
}

TEST_F(PromiseHandoffTest, WaitingOnAFutureEndsItAndTheEarlierOnesInOrder)
{
    HeldWorker held(*_db);
    std::vector<QFuture<int>> earlier;
    std::vector<int> ended;
    for (int i = 0; i < 20; ++i) {
        earlier.push_back(_db->run([i](Connection&) { return i; }));
        earlier.back().then([&ended](int i) { ended.push_back(i); });
    }
    QFuture<int> last = _db->run([](Connection&) { return 99; });
    held.release();

    // No event loop turns here: the waits take the futures themselves.
    EXPECT_EQ(last.result(), 99);
    for (const auto& future : earlier)
        EXPECT_TRUE(future.isFinished());
    std::vector<int> inOrder(20);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    EXPECT_EQ(ended, inOrder);

    // A failure reaches a wait as it was thrown, void futures end too.
    QFuture<void> failing = _db->run([](Connection&) { throw std::runtime_error("gagal"); });
    EXPECT_THROW(failing.waitForFinished(), std::runtime_error);
    QFuture<void> closed = _db->close();
    closed.waitForFinished();
    EXPECT_TRUE(closed.isFinished());
}

TEST_F(PromiseHandoffTest, AFutureAskedForOnAnotherThreadEndsWithoutTheApplicationThread)
{
    std::atomic<int> value = 0;
    QThread* asker = QThread::create([this, &value] {
        QFuture<int> answer = _db->run([](Connection&) { return 7; });
        answer.then([&value](int v) { value = v; }).waitForFinished();
    });
    asker->start();
    // The application thread does not turn its event loop while it waits.
    ASSERT_TRUE(asker->wait(30000));
    EXPECT_EQ(value, 7);
    delete asker;
}

// Attaching continuations at every moment of the work's end: each runs once.
TEST_F(PromiseHandoffTest, EveryContinuationRunsOnceWhateverTheMomentItIsAttached)
{
    constexpr int kJobs = 2000;
    std::vector<int> runs(kJobs, 0);
    QObject context;
    for (int i = 0; i < kJobs; ++i) {
        QFuture<int> job = _db->run([i](Connection&) { return i; });
        for (int spin = 0; spin < i % 50; ++spin)
            QThread::yieldCurrentThread();
        if (i % 2)
            job.then([&runs](int n) { ++runs[size_t(n)]; });
        else
            job.then(&context, [&runs](int n) { ++runs[size_t(n)]; });
    }
    _db->settled().waitForFinished();
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::count(runs.begin(), runs.end(), 1) == kJobs; }, 60000));
}
