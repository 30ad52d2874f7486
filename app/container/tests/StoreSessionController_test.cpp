// The store swaps of StoreSessionController over real databases: one swap
// at a time, the sync quiet before the database closes, and the application
// never left on a closed database when a swap fails.
#include "ContainerTestSupport.h"

#include "container/StoreBusyException.h"
#include "container/StoreSessionController.h"
#include "core/SyncException.h"
#include "data/backup/BackupVersionException.h"
#include "data/backup/LocalBackup.h"
#include "data/db/engine/Connection.h"
#include "data/db/SystemDao.h"
#include "data/session/InMemoryTokenStore.h"
#include "data/session/TokenStoreException.h"
#include "data/store/StoreManager.h"
#include "data/sync/SyncGateway.h"
#include "data/sync/SyncScheduler.h"
#include "data/sync/SyncService.h"

#include <QDir>
#include <QFile>
#include <QPromise>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace varnoq;
using namespace varnoq::containertest;

namespace {

// A sync transport whose exchanges stay open until the test releases them,
// so that a sync run is in progress for as long as the test wants.
// Exchanges still open at the end are cancelled with their promises.
class HeldSyncGateway : public SyncGateway {
public:
    QFuture<SyncResponse> sync(const SyncRequest&, const QString&) override
    {
        auto promise = std::make_shared<QPromise<SyncResponse>>();
        promise->start();
        _syncs.push_back(promise);
        return promise->future();
    }

    QFuture<WatchStatus> watch(qint64, const std::optional<QString>&, const QString&) override
    {
        auto promise = std::make_shared<QPromise<WatchStatus>>();
        promise->start();
        _watches.push_back(promise);
        return promise->future();
    }

    QFuture<void> uploadImage(const QByteArray&, const QString&, const QString&, const QString&) override
    {
        return QtFuture::makeReadyFuture();
    }

    QFuture<std::optional<QByteArray>> downloadImage(const QString&, const QString&) override
    {
        return QtFuture::makeReadyFuture(std::optional<QByteArray>());
    }

    int syncCalls() const { return int(_syncs.size()); }

    // Ends every open exchange with a network failure.
    void releaseWithFailure()
    {
        for (auto& p : _syncs) {
            if (p->future().isFinished())
                continue;
            p->setException(std::make_exception_ptr(SyncException(QStringLiteral("network"), QString())));
            p->finish();
        }
    }

private:
    std::vector<std::shared_ptr<QPromise<SyncResponse>>> _syncs;
    std::vector<std::shared_ptr<QPromise<WatchStatus>>> _watches;
};

// A device with a system database, its active store opened the way start-up
// opens it, an in-memory token store and a held sync transport.
class StoreSessionControllerTest : public ::testing::Test {
protected:
    StoreSessionControllerTest()
        : system(SystemDatabase::open())
        , tokens(std::make_shared<InMemoryTokenStore>())
        , gateway(std::make_shared<HeldSyncGateway>())
        , initial(awaitFuture(StoreManager(SystemDao(system), tokens, StoreFiles::inApplicationSupport()).openActive()))
    {
        container = std::make_unique<Container>();
        container->supply(systemDatabaseProvider, system);
        container->supply(initialStoreSessionProvider, initial);
        container->supply(tokenStoreProvider, std::shared_ptr<TokenStore>(tokens));
        container->supply(syncGatewayProvider, std::shared_ptr<SyncGateway>(gateway));
    }

    ~StoreSessionControllerTest() override
    {
        gateway->releaseWithFailure();
        const StoreSession last = container->read(storeSessionProvider);
        container.reset();
        awaitFuture(last.database().close());
        awaitFuture(initial.database().close());
        awaitFuture(system.connection()->close());
    }

    StoreSessionController& controller()
    {
        return *container->controllerOf<StoreSessionController>(storeSessionProvider);
    }

    StoreSession current() { return container->read(storeSessionProvider); }

    // Whether the database still answers a query.
    static bool answers(const PosDatabase& database)
    {
        try {
            awaitFuture(database.run([](Connection& c) { return c.select(QStringLiteral("SELECT 1")).size(); }));
            return true;
        } catch (...) {
            return false;
        }
    }

    std::size_t registryRows() const
    {
        return awaitFuture(SystemDao(system).database().run(
            [](Connection& c) { return c.select(QStringLiteral("SELECT id FROM store_registry")).size(); }));
    }

    QString storeFile(const QString& id) const
    {
        return QDir(SystemDatabase::applicationSupportFolder()).filePath(StoreFiles::nameOf(id));
    }

    // Binds the store to a cloud store so that a sync run reaches the
    // transport.
    void bindToCloud()
    {
        const PosDao dao = container->read(daoProvider);
        awaitFuture(dao.writeMeta(QStringLiteral("storeId"), QStringLiteral("cloud-1")));
        awaitFuture(tokens->writeStoreToken(QStringLiteral("cloud-1"), QStringLiteral("till-token")));
    }

    DataHome home;
    SystemDatabase system;
    std::shared_ptr<InMemoryTokenStore> tokens;
    std::shared_ptr<HeldSyncGateway> gateway;
    StoreSession initial;
    std::unique_ptr<Container> container;
    // The context of the test's own listeners.
    QObject listener_;
};

template <class E>
void expectFailsWith(QFuture<void> future)
{
    ASSERT_TRUE(future.isFinished());
    EXPECT_THROW(future.waitForFinished(), E);
}

BackupPackage packageOf(const PosDatabase& database, int schemaVersion)
{
    LocalBackup backup([] { return SystemDatabase::applicationSupportFolder(); }, [] { return QDir::tempPath(); });
    BackupManifest manifest;
    manifest.createdAt = QDateTime::currentDateTimeUtc();
    manifest.storeName = QStringLiteral("Toko Lama");
    BackupPackage package = BackupPackage::decode(awaitFuture(backup.create(database, manifest)));
    package.manifest.schemaVersion = schemaVersion;
    return package;
}

} // namespace

TEST_F(StoreSessionControllerTest, ASecondSwapWhileOneRunsFailsAtOnceAndDoesNothing)
{
    const BackupPackage package = packageOf(initial.database(), BackupManifest::supportedSchemaVersion);
    enum class Swap { reset, restore };
    struct Case {
        Swap first;
        Swap second;
    };
    const std::vector<Case> cases = {
        {Swap::reset, Swap::reset}, {Swap::reset, Swap::restore},
        {Swap::restore, Swap::reset}, {Swap::restore, Swap::restore}};
    auto start = [&](Swap swap) {
        return swap == Swap::reset ? controller().resetTerminal() : controller().restoreBackup(package);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first == Swap::reset ? "reset" : "restore") + " then "
                     + (c.second == Swap::reset ? "reset" : "restore"));
        const StoreSession before = current();
        int published = 0;
        const int listener = container->listen<StoreSession>(storeSessionProvider, &listener_,
            [&](const StoreSession&, const StoreSession&) { ++published; });

        QFuture<void> first = start(c.first);
        ASSERT_TRUE(controller().busy());
        QFuture<void> second = start(c.second);
        expectFailsWith<StoreBusyException>(second);
        // The refusal changed nothing: the first swap still runs, and the
        // application is still on the store it started from.
        EXPECT_TRUE(controller().busy());
        EXPECT_EQ(published, 0);
        EXPECT_EQ(current().id(), before.id());

        EXPECT_NO_THROW(awaitFuture(first));
        EXPECT_FALSE(controller().busy());
        // Only the first swap published, and the device holds one store.
        EXPECT_EQ(published, 1);
        EXPECT_TRUE(answers(current().database()));
        EXPECT_EQ(registryRows(), 1u);
        container->unlisten(storeSessionProvider, listener);
    }
}

TEST_F(StoreSessionControllerTest, TheSyncIsStoppedAndAwaitedBeforeTheDatabaseCloses)
{
    bindToCloud();
    const std::shared_ptr<SyncScheduler> scheduler = container->read(syncSchedulerProvider);
    const std::shared_ptr<SyncService> service = container->read(syncServiceProvider);
    scheduler->start();
    ASSERT_TRUE(waitUntil([&] { return gateway->syncCalls() == 1; }));
    ASSERT_TRUE(service->running().has_value());
    const StoreSession before = current();

    QFuture<void> reset = controller().resetTerminal();
    // The reset has begun (busy) and stopped the scheduler; the held run keeps it waiting.
    ASSERT_TRUE(waitUntil([&] { return controller().busy() && !scheduler->started(); }));
    QCoreApplication::processEvents();
    // The scheduler stopped at once; the run still holds the database, so
    // the swap waits for it and the store is neither closed nor erased.
    EXPECT_FALSE(scheduler->started());
    EXPECT_FALSE(reset.isFinished());
    EXPECT_TRUE(answers(before.database()));
    EXPECT_TRUE(QFile::exists(storeFile(before.id())));
    EXPECT_EQ(current().id(), before.id());

    gateway->releaseWithFailure();
    EXPECT_NO_THROW(awaitFuture(reset));
    EXPECT_FALSE(answers(before.database()));
    EXPECT_FALSE(QFile::exists(storeFile(before.id())));
    EXPECT_NE(current().id(), before.id());
    EXPECT_TRUE(answers(current().database()));
    // The stopped scheduler started no other run on the way.
    EXPECT_EQ(gateway->syncCalls(), 1);
}

TEST_F(StoreSessionControllerTest, AFailedResetReopensTheActiveStoreAndPublishesItBeforeFailing)
{
    const StoreSession before = current();
    awaitFuture(container->read(daoProvider).writeMeta(QStringLiteral("note"), QStringLiteral("kept")));
    // The token store cannot erase the store's till token: the reset stops
    // after the database was closed.
    tokens->setFailing(true);
    int published = 0;
    bool answeredWhenPublished = false;
    container->listen<StoreSession>(storeSessionProvider, &listener_,
        [&](const StoreSession&, const StoreSession& next) {
            ++published;
            answeredWhenPublished = answers(next.database());
        });

    QFuture<void> reset = controller().resetTerminal();
    EXPECT_THROW(awaitFuture(reset), TokenStoreException);
    EXPECT_FALSE(controller().busy());
    EXPECT_FALSE(answers(before.database()));
    // Published before the error reached the caller, on an open database.
    EXPECT_EQ(published, 1);
    EXPECT_TRUE(answeredWhenPublished);
    EXPECT_EQ(current().id(), before.id());
    EXPECT_EQ(awaitFuture(container->read(daoProvider).readMeta(QStringLiteral("note"))), QStringLiteral("kept"));

    // The device works on: the next reset goes through.
    tokens->setFailing(false);
    EXPECT_NO_THROW(awaitFuture(controller().resetTerminal()));
    EXPECT_NE(current().id(), before.id());
}

TEST_F(StoreSessionControllerTest, AFailedRestoreLeavesThePreviousStoreAsItWas)
{
    const StoreSession before = current();
    const PosDao dao = container->read(daoProvider);
    awaitFuture(dao.writeMeta(QStringLiteral("note"), QStringLiteral("before the backup")));
    // A package of a schema version this system does not take.
    const BackupPackage refused = packageOf(before.database(), BackupManifest::supportedSchemaVersion - 1);
    awaitFuture(dao.writeMeta(QStringLiteral("note"), QStringLiteral("after the backup")));
    const auto rowBefore = awaitFuture(SystemDao(system).storeById(before.id()));

    QFuture<void> restore = controller().restoreBackup(refused);
    EXPECT_THROW(awaitFuture(restore), BackupVersionException);
    EXPECT_FALSE(controller().busy());
    EXPECT_EQ(current().id(), before.id());
    EXPECT_TRUE(answers(current().database()));
    EXPECT_EQ(awaitFuture(container->read(daoProvider).readMeta(QStringLiteral("note"))),
              QStringLiteral("after the backup"));
    const auto rowAfter = awaitFuture(SystemDao(system).storeById(before.id()));
    ASSERT_TRUE(rowBefore && rowAfter);
    EXPECT_EQ(rowAfter->name, rowBefore->name);
    EXPECT_EQ(rowAfter->serverId, rowBefore->serverId);

    // A good package then goes in.
    const BackupPackage good = packageOf(current().database(), BackupManifest::supportedSchemaVersion);
    awaitFuture(container->read(daoProvider).writeMeta(QStringLiteral("note"), QStringLiteral("lost by the restore")));
    EXPECT_NO_THROW(awaitFuture(controller().restoreBackup(good)));
    EXPECT_EQ(awaitFuture(container->read(daoProvider).readMeta(QStringLiteral("note"))),
              QStringLiteral("after the backup"));
    EXPECT_EQ(awaitFuture(SystemDao(system).storeById(before.id()))->name, QStringLiteral("Toko Lama"));
}
