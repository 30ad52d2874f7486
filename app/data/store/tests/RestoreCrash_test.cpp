// A restore survives a killed process: a child restores two backups in turn
// until it is killed with SIGKILL at a random moment; after each kill the
// next open must find the store as it was before the interrupted restore or
// as the backup made it, never an empty store in its place.
//
// A few rounds run with the other tests; VARNOQ_RESTORE_CRASH_ROUNDS=200
// runs more by hand.
#include "DeviceFixture.h"

#include "data/backup/LocalBackup.h"
#include "data/db/CartLine.h"
#include "data/db/engine/Connection.h"
#include "data/store/RestoreBackup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <random>

using namespace varnoq;
using namespace varnoq::storetest;

namespace {

const char* const kChildRoot = "VARNOQ_RESTORE_CHILD_ROOT";
const char* const kChildStore = "VARNOQ_RESTORE_CHILD_STORE";
const char* const kRounds = "VARNOQ_RESTORE_CRASH_ROUNDS";
// Sales in the two backups the child restores in turn.
const qint64 kSalesInFirst = 2;
const qint64 kSalesInSecond = 5;

QString packageFile(const QString& root, int which)
{
    return QDir(root).filePath(QStringLiteral("temp/backup-%1.varnoq").arg(which));
}

qint64 salesIn(const StoreSession& session)
{
    return await(session.database().run([](Connection& c) {
        return c.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM sales"))->integer(u"n");
    }));
}

class RestoreCrashTest : public DeviceFixture
{
protected:
    RestoreCrashTest() : backup([this] { return supportDir(); }, [this] { return tempDir(); }) {}

    void sell(const StoreSession& session, int count)
    {
        const PosDao dao(session.database(), clock, session.tillRef());
        for (int i = 0; i < count; ++i)
            await(dao.checkout(0, {CartLine(QStringLiteral("custom:x%1").arg(i), QStringLiteral("Es teh"), 5000, 1)},
                               QStringLiteral("cash"), 5000, std::nullopt, QStringLiteral("Pemilik")));
    }

    void writePackage(const StoreSession& session, int which)
    {
        BackupManifest manifest;
        manifest.createdAt = clock->now();
        manifest.storeName = QStringLiteral("Warung %1").arg(which);
        manifest.businessMode = QStringLiteral("retail");
        manifest.currency = QStringLiteral("IDR");
        const QByteArray bytes = await(backup.create(session.database(), manifest));
        QFile file(packageFile(_root.path(), which));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    LocalBackup backup;
};

} // namespace

// The child side: restores the two backups in turn until it is killed,
// with the application's own store manager and backup over the parent's
// folders. Skipped unless the crash test below started this program.
TEST(RestoreCrashChild, RestoreUntilKilled)
{
    const QString root = qEnvironmentVariable(kChildRoot);
    if (root.isEmpty())
        GTEST_SKIP() << "runs only as the child of RestoreCrashTest";
    const QString support = QDir(root).filePath(QStringLiteral("support"));
    const QString temp = QDir(root).filePath(QStringLiteral("temp"));
    SystemDatabase systemDatabase(Database::open(QDir(root).filePath(QStringLiteral("system.db"))));
    const SystemDao system(systemDatabase);
    const StoreFiles files([support] { return support; });
    const StoreManager manager(system, std::make_shared<InMemoryTokenStore>(), files);
    const LocalBackup backup([support] { return support; }, [temp] { return temp; });
    const BackupPackage packages[2] = {backup.readPackage(packageFile(root, 0)),
                                       backup.readPackage(packageFile(root, 1))};
    StoreSession session = await(manager.open(qEnvironmentVariable(kChildStore)));
    std::printf("READY\n");
    std::fflush(stdout);
    for (int n = 0;; ++n) {
        const RestoreOutcome outcome = await(restoreBackup(manager, backup, session, packages[n % 2]));
        ASSERT_TRUE(outcome.restored());
        session = outcome.session;
        // The files kept by finished restores are not what this test is
        // about; they would only fill the disk.
        for (const QString& name : fileNames(support).filter(QStringLiteral(".before-restore-")))
            QFile::remove(QDir(support).filePath(name));
    }
}

TEST_F(RestoreCrashTest, KilledDuringARestoreLeavesTheOldOrTheRestoredStoreNeverAnEmptyOne)
{
    const StoreSession first = await(manager.openActive());
    const QString id = first.id();
    sell(first, int(kSalesInFirst));
    writePackage(first, 0);
    sell(first, int(kSalesInSecond - kSalesInFirst));
    writePackage(first, 1);
    close(first);

    const int rounds = qEnvironmentVariableIsSet(kRounds) ? qEnvironmentVariableIntValue(kRounds) : 6;
    std::mt19937 random(20261218);
    // Every other kill at any moment of the restores; the others once the
    // restored copy is being written, which is when the store file itself
    // is aside, at a random point from there to shortly after.
    std::uniform_int_distribution<int> killAfterMs(0, 4000);
    std::uniform_int_distribution<int> killAfterUs(0, 3000);
    const QString restoredCopy = storeFile(id) + QStringLiteral(".restore");
    int interrupted = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildRoot), _root.path());
        env.insert(QString::fromLatin1(kChildStore), id);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=RestoreCrashChild.RestoreUntilKilled")});
        ASSERT_TRUE(child.waitForStarted(30000));

        QByteArray output;
        while (!output.contains("READY") && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            output += child.readAllStandardOutput();
        }
        ASSERT_TRUE(output.contains("READY")) << child.readAllStandardError().toStdString();
        if (round % 2 == 0) {
            QThread::msleep(killAfterMs(random)); // the kill's random moment is the test, not a wait
        } else {
            QElapsedTimer watching;
            watching.start();
            while (!QFileInfo::exists(restoredCopy) && watching.elapsed() < 120000 && child.state() == QProcess::Running)
                QThread::usleep(50);
            QThread::usleep(killAfterUs(random)); // the kill's random moment
        }
        ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardOutput().toStdString()
                                                    << child.readAllStandardError().toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished(30000));
        if (!QFileInfo::exists(storeFile(id)))
            ++interrupted;

        const StoreSession reopened = await(manager.open(id));
        const qint64 sales = salesIn(reopened);
        close(reopened);
        EXPECT_TRUE(sales == kSalesInFirst || sales == kSalesInSecond) << "sales after the kill: " << sales;
        EXPECT_FALSE(QFile::exists(storeFile(id) + QStringLiteral(".restoring")));
        EXPECT_FALSE(QFile::exists(storeFile(id) + QStringLiteral(".restore")));
        if (::testing::Test::HasFailure())
            return;
    }
    std::printf("%d of %d kills left no store file in place\n", interrupted, rounds);
}
