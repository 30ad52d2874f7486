/*
 * Drives the controller through its whole life on a real file in a temporary folder: a start and
 * stop with the default seeder, a seeder that fails, files left from an earlier run, and a
 * controller destroyed halfway. The provider belongs to the fixture and not to the controller, so
 * the tests can check what is published even after the controller is gone. Seeders passed in by a
 * test decide when and how the seeding ends.
 */
#include "data/db/tests/DeviceTestSupport.h"

#include "core/ManualClock.h"
#include "data/db/engine/Connection.h"
#include "data/demo/DemoSessionController.h"

#include <QDir>
#include <QFile>
#include <QPromise>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace varnoq;
using namespace varnoq::devicetest;

namespace {

class DemoSessionControllerTest : public ::testing::Test
{
protected:
    // Replaces the fixture's controller, so a reference from an earlier call dangles after the
    // next one or after _controller.reset(). Without a seeder the controller falls back to
    // seedDemoStore.
    DemoSessionController& controller(DemoSessionController::Seeder seeder = {})
    {
        _controller = std::make_unique<DemoSessionController>(
            &_provider, DemoDatabase([path = _dir.path()] { return path; }),
            std::make_shared<ManualClock>(QDateTime(QDate(2024, 6, 15), QTime(10, 0), QTimeZone::utc())),
            std::move(seeder));
        return *_controller;
    }

    bool demoFileExists() const { return QFile::exists(_dir.filePath(QStringLiteral("varnoq_demo.sqlite"))); }

    static qint64 priceOfKopi(const PosDatabase& database)
    {
        return awaitFuture(database.run([](Connection& c) {
            return c.selectOne(QStringLiteral("SELECT price FROM products WHERE id = 'demo:prod:kopi'"))->integer(u"price");
        }));
    }

    QTemporaryDir _dir;
    DemoDatabaseProvider _provider;
    // Declared last and so destroyed first, while the provider it points to and the folder still
    // exist.
    std::unique_ptr<DemoSessionController> _controller;
};

} // namespace

TEST_F(DemoSessionControllerTest, StartPublishesTheSeededDemoAndStopTakesItAway)
{
    DemoSessionController& demo = controller();
    QSignalSpy published(&_provider, &DemoDatabaseProvider::demoDatabaseChanged);
    QSignalSpy running(&demo, &DemoSessionController::runningChanged);

    // A stop without a running demo must finish at once and emit nothing.
    awaitFuture(demo.stop()); // off: nothing
    EXPECT_EQ(running.size(), 0);

    awaitFuture(demo.start(QStringLiteral("IDR")));
    EXPECT_TRUE(demo.isRunning());
    ASSERT_TRUE(_provider.demoDatabase());
    // Provider and controller must hand out the same connection, not two openings of one file.
    EXPECT_EQ(_provider.demoDatabase()->connection(), demo.database()->connection());
    EXPECT_EQ(priceOfKopi(*_provider.demoDatabase()), 3000);
    EXPECT_EQ(awaitFuture(PosDao(*_provider.demoDatabase()).readMeta(QStringLiteral("onboarded"))), QStringLiteral("1"));
    EXPECT_TRUE(demoFileExists());
    EXPECT_EQ(published.size(), 1);
    EXPECT_EQ(running.size(), 1);

    // Kept to show that the second start neither reopens nor reseeds: the connection stays the
    // same, and kopi still costs 3000 where a USD seeding would have made it 300.
    const auto connection = demo.database()->connection();
    awaitFuture(demo.start(QStringLiteral("USD"))); // already running: nothing
    EXPECT_EQ(demo.database()->connection(), connection);
    EXPECT_EQ(priceOfKopi(*demo.database()), 3000);
    EXPECT_EQ(published.size(), 1);

    awaitFuture(demo.stop());
    EXPECT_FALSE(demo.isRunning());
    EXPECT_FALSE(_provider.demoDatabase());
    EXPECT_FALSE(demo.database());
    EXPECT_FALSE(demoFileExists());
    // One change for publishing and one for taking the database away.
    EXPECT_EQ(published.size(), 2);
    EXPECT_EQ(running.size(), 2);
}

TEST_F(DemoSessionControllerTest, AFailedSeedingLeavesNoDemoBehind)
{
    // Writes a row before throwing, so the failure arrives when the database is already in use and
    // the cleanup has to close it before deleting the file.
    DemoSessionController& demo = controller([](const PosDao& dao, const QString&) {
        return dao.writeMeta(QStringLiteral("demo"), QStringLiteral("1")).then([] {
            throw std::runtime_error("seeding broke");
        });
    });
    try {
        awaitFuture(demo.start(QStringLiteral("IDR")));
        ADD_FAILURE() << "the start succeeded";
    } catch (const std::runtime_error& error) {
        // The caller must see the seeder's own error, unchanged by the cleanup that runs before it
        // is passed on.
        EXPECT_STREQ(error.what(), "seeding broke");
    }
    EXPECT_FALSE(demo.isRunning());
    EXPECT_FALSE(_provider.demoDatabase());
    EXPECT_FALSE(demoFileExists());
}

TEST_F(DemoSessionControllerTest, LeftoverDemoFilesAreDeleted)
{
    const DemoDatabase files([path = _dir.path()] { return path; });
    // SQLite keeps its write-ahead log, shared memory and rollback journal beside the database
    // under these suffixes; one left behind could be taken for part of a new database of the same
    // name.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        QFile file(files.file() + suffix);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left by a crash");
    }
    files.remove();
    EXPECT_TRUE(QDir(_dir.path()).isEmpty());
    files.remove(); // nothing there: no error
}

// The program closes while the demo store is still being made: nothing
// touches the controller afterwards, nothing is published, and the file is
// deleted again.
TEST_F(DemoSessionControllerTest, AControllerGoneBeforeTheSeedingEndsIsLeftAlone)
{
    // Shared because a std::function needs a copyable callable and QPromise can only be moved; it
    // also lets the test finish the seeding itself.
    auto seeding = std::make_shared<QPromise<void>>();
    DemoSessionController& demo = controller([seeding](const PosDao&, const QString&) {
        seeding->start();
        return seeding->future();
    });
    QFuture<void> started = demo.start(QStringLiteral("IDR"));
    // Waits until the seeder has been called, so that the controller is destroyed during the
    // seeding and not before it.
    ASSERT_TRUE(waitUntil([&] { return seeding->future().isStarted(); }));
    _controller.reset();
    seeding->finish();
    // The seeding itself succeeds here; the error comes from the continuation, which finds the
    // controller gone.
    EXPECT_THROW(awaitFuture(started), std::exception);
    EXPECT_FALSE(_provider.demoDatabase());
    EXPECT_TRUE(waitUntil([&] { return !demoFileExists(); }));
}
