// When sync runs: debounce, retry and back-off delays with their jitter,
// the change watch, the foreground rule; on fake time, except one case over
// real HTTP.
#include "data/api/tests/QtPrinters.h"
#include "data/sync/SyncScheduler.h"
#include "data/sync/tests/FakeSyncGateway.h"
#include "data/sync/tests/FakeSyncTime.h"
#include "data/sync/tests/LocalStore.h"
#include "data/sync/tests/SyncTill.h"
#include "data/session/InMemoryTokenStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace varnoq {
namespace {

using test::await;
using test::FakeSyncGateway;
using test::FakeSyncTime;

class SyncSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        await(store.dao.writeMeta("storeId", "s1"));
        await(tokens->writeStoreToken("s1", "till-token"));
        service = std::make_shared<SyncService>(store.dao, store.sync, gateway, tokens, images, logos,
            LogoManager(store.dao, logos), store.clock);
        QObject::connect(service.get(), &SyncService::statusChanged, [this](const SyncStatus& status) {
            runs += status.phase == SyncPhase::syncing;
        });
        SyncSchedulerOptions options;
        options.time = time;
        options.random = [this] { return random; };
        options.crashReporter = CrashReporter(
            [this](const QString& text) {
                recorded << text;
                return QtFuture::makeReadyFuture();
            },
            *store.clock);
        scheduler = std::make_shared<SyncScheduler>(service,
            std::make_shared<SyncWatcher>(store.dao, gateway, tokens), store.dao, options);
    }

    void TearDown() override
    {
        scheduler->stop();
        settle();
        scheduler.reset();
        gateway->pendingWatches.clear();
        settle();
    }

    // Lets the run, the database and the scheduler's next decision finish:
    // no run under way, and a timer or a held watch waits (or the scheduler
    // is stopped, or in the background, where nothing waits). A state counts
    // as settled only when it still holds after the pending events and the
    // store's jobs ran once more: a timer seen just before the scheduler
    // replaces it by a run (slow machine) is no decision yet.
    void settle()
    {
        const auto decided = [this] {
            return !service->running()
                && (time->anyActive() || !gateway->pendingWatches.empty() || !scheduler || !scheduler->started()
                    || !scheduler->foreground());
        };
        const auto state = [this] {
            return std::tuple(service->running().has_value(), time->nextDue(), time->nextDue() ? time->nextDue()->delay() : -1ms,
                              gateway->pendingWatches.size(), gateway->watchCalls, runs);
        };
        QElapsedTimer limit;
        limit.start();
        bool wasDecided = false;
        auto before = state();
        while (limit.elapsed() < 30000) {
            drain();
            const bool now = decided();
            const auto after = state();
            if (now && wasDecided && after == before)
                return;
            wasDecided = now;
            before = after;
        }
        ADD_FAILURE() << "the scheduler never settled";
    }
    // Runs the store's jobs and the events they and the scheduler posted.
    void drain()
    {
        await(store.db.connection()->settled());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void advance(std::chrono::milliseconds step)
    {
        time->advance(step, [this] { settle(); });
        settle();
    }
    std::chrono::milliseconds nextDelay() const
    {
        const auto* next = time->nextDue();
        return next ? next->delay() : -1ms;
    }

    test::LocalStore store;
    QTemporaryDir dir;
    std::shared_ptr<InMemoryTokenStore> tokens = std::make_shared<InMemoryTokenStore>();
    std::shared_ptr<FakeSyncGateway> gateway = std::make_shared<FakeSyncGateway>();
    std::shared_ptr<FakeSyncTime> time = std::make_shared<FakeSyncTime>();
    std::shared_ptr<ProductImageStore> images = std::make_shared<ProductImageStore>([this] { return dir.path(); });
    std::shared_ptr<LogoStore> logos = std::make_shared<LogoStore>([this] { return dir.path(); });
    std::shared_ptr<SyncService> service;
    std::shared_ptr<SyncScheduler> scheduler;
    double random = 0.5;
    QStringList recorded;
    int runs = 0;
};

TEST_F(SyncSchedulerTest, ABurstOfTriggersLeadsToOneRunAfterTheLast)
{
    scheduler->start();
    settle();
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(gateway->pendingWatches.size(), 1u); // nothing waits: watching
    for (int i = 0; i < 10; ++i) {
        scheduler->trigger();
        advance(100ms);
    }
    EXPECT_EQ(runs, 1);
    advance(699ms);
    EXPECT_EQ(runs, 1);
    advance(1ms);
    EXPECT_EQ(runs, 2);
}

TEST_F(SyncSchedulerTest, TriggersOutsideTheForegroundOrTheStartedTimeDoNothing)
{
    scheduler->trigger();
    EXPECT_FALSE(time->anyActive());
    scheduler->start();
    settle();
    scheduler->stop();
    scheduler->trigger();
    EXPECT_FALSE(time->anyActive());
    scheduler->start();
    settle();
    const int before = runs;
    scheduler->didChangeAppLifecycleState(Qt::ApplicationHidden);
    scheduler->trigger();
    EXPECT_FALSE(time->anyActive());
    advance(5min);
    EXPECT_EQ(runs, before);
    // Inactive (shown, unfocused) is still the foreground.
    scheduler->didChangeAppLifecycleState(Qt::ApplicationInactive);
    settle();
    EXPECT_EQ(runs, before + 1);
    scheduler->trigger();
    EXPECT_TRUE(time->anyActive());
}

TEST_F(SyncSchedulerTest, FailedPassesBackOffUpToTheCap)
{
    random = 0.0; // the shortest jitter: x 0.8
    gateway->failures.assign(7, FakeSyncGateway::Failure::cloud);
    scheduler->start();
    settle();
    std::vector<qint64> delays;
    for (int i = 0; i < 7; ++i) {
        ASSERT_EQ(service->status().failures, i + 1);
        delays.push_back(nextDelay().count());
        advance(nextDelay());
    }
    EXPECT_EQ(delays, (std::vector<qint64> { 8000, 16000, 32000, 64000, 96000, 96000, 96000 }));
    EXPECT_EQ(service->status().phase, SyncPhase::idle); // the eighth pass succeeded
}

TEST_F(SyncSchedulerTest, TheJitterStretchesADelayByAtMostAFifth)
{
    random = 0.99999;
    gateway->failures.assign(1, FakeSyncGateway::Failure::cloud);
    scheduler->start();
    settle();
    EXPECT_EQ(nextDelay(), 12000ms);
}

TEST_F(SyncSchedulerTest, WhileRowsWaitTheNextRunComesAfterTenSeconds)
{
    // A skipped run (no store token) with rows waiting follows the table too.
    await(tokens->deleteStoreToken("s1"));
    scheduler->start();
    settle();
    EXPECT_EQ(nextDelay(), 10000ms);
}

TEST_F(SyncSchedulerTest, TheBackgroundCancelsTheRetryAndTheForegroundRunsAtOnce)
{
    gateway->failures.assign(1, FakeSyncGateway::Failure::cloud);
    scheduler->start();
    settle();
    ASSERT_TRUE(time->anyActive());
    scheduler->didChangeAppLifecycleState(Qt::ApplicationSuspended);
    EXPECT_FALSE(time->anyActive());
    advance(10min);
    EXPECT_EQ(runs, 1);
    scheduler->didChangeAppLifecycleState(Qt::ApplicationActive);
    settle();
    EXPECT_EQ(runs, 2);
}

TEST_F(SyncSchedulerTest, WatchAnswersDecideBetweenRunningAndWatchingAgain)
{
    scheduler->start();
    settle();
    ASSERT_EQ(gateway->pendingWatches.size(), 1u);

    // The server holds more than this till has pulled: run.
    gateway->serverMaxSeq = 5;
    gateway->answerWatch(WatchStatus { "e1", 5 });
    settle();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(await(store.dao.readLocal("cursor")), "5");
    // Watch calls start at least a second apart.
    EXPECT_TRUE(gateway->pendingWatches.empty());
    advance(1s);

    // Nothing new, answered after the server held the call: watch again at once.
    ASSERT_EQ(gateway->pendingWatches.size(), 1u);
    const int calls = gateway->watchCalls;
    time->advance(20s, [] {});
    gateway->answerWatch(WatchStatus { "e1", 5 });
    settle();
    EXPECT_EQ(gateway->watchCalls, calls + 1);
    EXPECT_EQ(runs, 2);

    // Another epoch with the same numbers: run.
    time->advance(20s, [] {});
    gateway->answerWatch(WatchStatus { "e2", 5 });
    settle();
    EXPECT_EQ(runs, 3);
}

TEST_F(SyncSchedulerTest, AFailedOrMissingWatchRetriesLater)
{
    struct Case {
        SyncException error;
        std::chrono::milliseconds delay;
    };
    for (const Case& c : { Case { SyncException("not_found", "Tidak ada.", 404), 60s },
             Case { SyncException("timeout", "Server tidak merespons."), 10s } }) {
        scheduler->start();
        settle();
        ASSERT_EQ(gateway->pendingWatches.size(), 1u);
        const int before = runs;
        gateway->failWatch(c.error);
        settle();
        EXPECT_EQ(nextDelay(), c.delay) << c.error.code().toStdString();
        advance(c.delay - 1ms);
        EXPECT_EQ(runs, before);
        advance(1ms);
        EXPECT_EQ(runs, before + 1);
        scheduler->stop();
        gateway->pendingWatches.clear();
        settle();
        time->advance(2s, [] {}); // past the spacing of watch calls
    }
}

TEST_F(SyncSchedulerTest, AWatchAnsweredAfterStopStartsNothing)
{
    scheduler->start();
    settle();
    ASSERT_EQ(gateway->pendingWatches.size(), 1u);
    scheduler->stop();
    gateway->answerWatch(WatchStatus { "e2", 99 });
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(time->anyActive());
}

TEST_F(SyncSchedulerTest, AnUnexpectedErrorIsRecordedAndBacksOff)
{
    gateway->failures.assign(1, FakeSyncGateway::Failure::unexpected);
    scheduler->start();
    settle();
    EXPECT_EQ(service->status().phase, SyncPhase::failed);
    EXPECT_EQ(service->status().errorCode, "unknown");
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_TRUE(recorded.front().contains("something else broke"));
    EXPECT_EQ(nextDelay(), 10000ms);
    advance(10s);
    EXPECT_EQ(service->status(), SyncStatus {});
}

TEST_F(SyncSchedulerTest, AWatchThatNeverHoldsIsPaced)
{
    struct Case {
        const char* name;
        WatchStatus answer;
    };
    // Quiet at once; and "changed" whose run pulls nothing (the server claims
    // more than it sends).
    for (const Case& c : { Case { "quiet", WatchStatus { "e1", 0 } }, Case { "changedForNothing", WatchStatus { "e1", 3 } } }) {
        gateway->autoWatch = [answer = c.answer] { return QtFuture::makeReadyFuture(answer); };
        const int callsBefore = gateway->watchCalls;
        scheduler->start();
        settle();
        for (int i = 0; i < 100; ++i)
            advance(100ms);
        EXPECT_LE(gateway->watchCalls - callsBefore, 8) << c.name;
        EXPECT_GE(gateway->watchCalls - callsBefore, 3) << c.name;
        scheduler->stop();
        settle();
    }
}

// Over real HTTP with real timers: a push of one till ends the other's held
// watch, and the other pulls it.
TEST(SyncSchedulerLive, APushWakesTheHeldWatchOfAnotherTill)
{
    test::CloudStore cloud;
    auto a = cloud.till("a");
    auto b = cloud.till("b");
    a->sync();
    b->sync();
    auto scheduler = std::make_shared<SyncScheduler>(b->service,
        std::make_shared<SyncWatcher>(b->dao, b->gateway, b->tokens), b->dao);
    scheduler->start();
    // B's first run, then its watch is held by the server.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cloud.server.handling("/v1/sync/watch") == 1; }, 30000));
    ProductDraft d;
    d.name = "Es Teh";
    d.price = 4000;
    await(a->dao.saveProduct(d));
    a->sync();
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->count("SELECT COUNT(*) FROM products") == 1; }, 30000));
    scheduler->stop();
}

} // namespace
} // namespace varnoq
