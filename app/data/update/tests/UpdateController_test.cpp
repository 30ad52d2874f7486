/*
 * Checks UpdateController phase by phase, mostly against a scripted updater whose promises the
 * test settles by hand. A test starts a run, settles the check, download or install promise, waits
 * for the run's future with await(), then looks at the controller's state and at the phases
 * recorded from stateChanged. A promise exists only once the controller has made the matching
 * call, so the order of start, settle and await matters. The last test uses AppUpdaterIo instead,
 * with a loopback server as its source and a launcher that only records.
 */
#include "LoopbackRelease.h"
#include "UpdateServer.h"

#include "data/api/tests/AwaitFuture.h"
#include "data/update/AppUpdateException.h"
#include "data/update/AppUpdaterIo.h"
#include "data/update/UpdateController.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QPromise>
#include <QTemporaryDir>

#include <QTest>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace varnoq;
using namespace varnoq::updatetest;
using test::await;

namespace {

// An updater whose answers the test hands out one by one.
class ScriptedUpdater : public AppUpdater
{
public:
    QString currentVersion() const override { return QStringLiteral("0.1.8+0"); }
    bool hasFeed() const override { return feed; }
    // Follows the same switch as hasFeed(), so clearing `feed` turns both answers off at once.
    bool supported() const override { return feed; }

    QFuture<std::optional<AppUpdate>> check() override
    {
        ++checks;
        // Each call puts a new promise in place of the last one. A test that starts a second check
        // therefore settles the newest run, even when several controllers share this updater.
        checkPromise = std::make_shared<QPromise<std::optional<AppUpdate>>>();
        checkPromise->start();
        return checkPromise->future();
    }
    QFuture<void> download(const AppUpdate&, Progress onProgress) override
    {
        ++downloads;
        // Kept so that the test can report progress itself, at any moment after the download has
        // started.
        progress = std::move(onProgress);
        downloadPromise = std::make_shared<QPromise<void>>();
        downloadPromise->start();
        return downloadPromise->future();
    }
    QFuture<void> install() override
    {
        ++installs;
        installPromise = std::make_shared<QPromise<void>>();
        installPromise->start();
        return installPromise->future();
    }
    void dispose() override {}

    // Ends a promise with an error. The exception has to be set before finish(), and without
    // finish() the future would stay unfinished and an await() on it would have nothing to wait
    // for.
    template <class T>
    static void fail(const std::shared_ptr<QPromise<T>>& promise, std::exception_ptr error)
    {
        promise->setException(error);
        promise->finish();
    }

    bool feed = true;
    int checks = 0;
    int downloads = 0;
    int installs = 0;
    Progress progress;
    std::shared_ptr<QPromise<std::optional<AppUpdate>>> checkPromise;
    std::shared_ptr<QPromise<void>> downloadPromise;
    std::shared_ptr<QPromise<void>> installPromise;
};

// Builds an equal value on each call, so a test can compare the controller's update with a fresh
// one. The digest is just 64 letters long enough to look like a SHA-256 in hex; no bytes are
// hashed against it here.
AppUpdate sampleUpdate()
{
    return AppUpdate{*ReleaseVersion::tryParse(u"0.2.0+1"),
                     AppInstaller{QUrl(QStringLiteral("https://varnoq.id/Varnoq-Setup.exe")), QString(64, u'a'), 1000},
                     std::nullopt};
}

// Wraps the code in an AppUpdateException, the type whose code the tests expect to find again in
// state().error.
std::exception_ptr updateError(const char* code)
{
    return std::make_exception_ptr(AppUpdateException(QString::fromLatin1(code)));
}

class UpdateControllerTest : public ::testing::Test
{
protected:
    UpdateControllerTest() : updater(std::make_shared<ScriptedUpdater>()), controller(updater)
    {
        // Connected after the controller is built, so `phases` holds only what is published from
        // here on, not the initial idle state.
        QObject::connect(&controller, &UpdateController::stateChanged,
                         [this](const UpdateState& state) { phases.push_back(state.phase); });
    }

    // Drives a run to a found update whose download is under way.
    QFuture<void> startDownload(bool silent)
    {
        QFuture<void> run = controller.checkAndDownload(silent);
        // Relies on checkAndDownload() having called check() before it returned; otherwise
        // checkPromise would still be null here.
        updater->checkPromise->addResult(std::optional<AppUpdate>(sampleUpdate()));
        updater->checkPromise->finish();
        // The download begins in a continuation of the check, so the event loop has to turn before
        // the count reaches 1. The wait ends as soon as it does; 30 s is only the upper limit.
        EXPECT_TRUE(QTest::qWaitFor([this] { return updater->downloads == 1; }, 30000));
        EXPECT_EQ(updater->downloads, 1);
        return run;
    }

    // Declared before `controller`, because members are built in this order and the controller is
    // constructed from it.
    std::shared_ptr<ScriptedUpdater> updater;
    UpdateController controller;
    std::vector<UpdatePhase> phases;
};

} // namespace

TEST_F(UpdateControllerTest, StartsIdleWithTheUpdatersVersion)
{
    EXPECT_TRUE(controller.state().supported);
    EXPECT_EQ(controller.state().currentVersion, QStringLiteral("0.1.8+0"));
    EXPECT_EQ(controller.state().phase, UpdatePhase::idle);
    EXPECT_EQ(controller.state().progress, 0.0);
    EXPECT_FALSE(controller.state().update);
    EXPECT_FALSE(controller.state().error);
}

TEST_F(UpdateControllerTest, UpToDateRun)
{
    QFuture<void> run = controller.checkAndDownload();
    EXPECT_TRUE(controller.busy());
    // The empty optional is itself the answer "no update". It still has to be added as a result,
    // since a promise finished without one would leave the run nothing to read.
    updater->checkPromise->addResult(std::optional<AppUpdate>());
    updater->checkPromise->finish();
    await(run);
    EXPECT_EQ(phases, (std::vector{UpdatePhase::checking, UpdatePhase::upToDate}));
    EXPECT_FALSE(controller.busy());
    EXPECT_FALSE(controller.state().update);
}

TEST_F(UpdateControllerTest, DownloadRunReportsProgressAtMostOncePerPercent)
{
    QFuture<void> run = startDownload(true);
    EXPECT_EQ(controller.state().phase, UpdatePhase::downloading);
    EXPECT_EQ(controller.state().update, sampleUpdate());
    // Reports in steps of 0.1 percent, so about ten of these 1001 calls fall within each whole
    // percent and all but one of them must be dropped.
    for (int i = 0; i <= 1000; ++i)
        updater->progress(i / 1000.0);
    // A report without a known fraction must add no event either; the count below would be 103 if
    // it did.
    updater->progress(std::nullopt);
    updater->downloadPromise->finish();
    await(run);
    // Counts only the downloading entries, as `phases` also holds checking and ready.
    const auto progressEvents = std::count(phases.begin(), phases.end(), UpdatePhase::downloading);
    EXPECT_EQ(progressEvents, 1 + 101); // the phase itself, then each whole percent 0..100
    EXPECT_EQ(controller.state().phase, UpdatePhase::ready);
    EXPECT_EQ(controller.state().progress, 1.0);
}

// The run kind decides the phase, not whether the error is kept: after a failed check a loud run
// ends in failed and a silent one in idle, yet both carry the code in state().error.
TEST_F(UpdateControllerTest, CheckFailureIsShownOrKeptQuietByTheRunKind)
{
    QFuture<void> loud = controller.checkAndDownload(false);
    ScriptedUpdater::fail(updater->checkPromise, updateError("network"));
    await(loud);
    EXPECT_EQ(controller.state().phase, UpdatePhase::failed);
    EXPECT_EQ(controller.state().error, QStringLiteral("network"));

    UpdateController quietController(updater);
    QFuture<void> quiet = quietController.checkAndDownload(true);
    ScriptedUpdater::fail(updater->checkPromise, updateError("network"));
    await(quiet);
    EXPECT_EQ(quietController.state().phase, UpdatePhase::idle);
    EXPECT_EQ(quietController.state().error, QStringLiteral("network"));

    // An exception that is no AppUpdateException has no code to show, so "boom" must come out as
    // "unknown".
    UpdateController otherFailure(updater);
    QFuture<void> odd = otherFailure.checkAndDownload(false);
    ScriptedUpdater::fail(updater->checkPromise, std::make_exception_ptr(std::runtime_error("boom")));
    await(odd);
    EXPECT_EQ(otherFailure.state().error, QStringLiteral("unknown"));
}

// Silence covers only the check. Once an update was found and its download has begun, a failure
// shows even in a silent run.
TEST_F(UpdateControllerTest, SilentRunFailingInTheDownloadShowsFailed)
{
    QFuture<void> run = startDownload(true);
    ScriptedUpdater::fail(updater->downloadPromise, updateError("checksum"));
    await(run);
    EXPECT_EQ(controller.state().phase, UpdatePhase::failed);
    EXPECT_EQ(controller.state().error, QStringLiteral("checksum"));
    EXPECT_FALSE(controller.busy());
}

TEST_F(UpdateControllerTest, BusyOrReadyControllerIgnoresNewChecks)
{
    QFuture<void> run = startDownload(false);
    // The ignored call must still return a future that finishes, or this await() would hang while
    // the first download is pending.
    await(controller.checkAndDownload());
    EXPECT_EQ(updater->checks, 1);
    updater->downloadPromise->finish();
    await(run);
    ASSERT_EQ(controller.state().phase, UpdatePhase::ready);
    await(controller.checkAndDownload());
    EXPECT_EQ(updater->checks, 1);

    // With the feed off, the new controller has to finish its run without calling check(), so the
    // count stays at 1.
    updater->feed = false;
    UpdateController noFeed(updater);
    await(noFeed.checkAndDownload());
    EXPECT_EQ(updater->checks, 1);
}

TEST_F(UpdateControllerTest, InstallRunsOnlyWhenReadyAndReportsAFailedStart)
{
    // Before ready, install() finishes without reaching the updater.
    await(controller.install());
    EXPECT_EQ(updater->installs, 0);
    QFuture<void> run = startDownload(false);
    updater->downloadPromise->finish();
    await(run);

    QFuture<void> installing = controller.install();
    // The phase has to change within the call itself; no event loop has run since install().
    EXPECT_EQ(controller.state().phase, UpdatePhase::installing);
    await(controller.install()); // busy: ignored
    EXPECT_EQ(updater->installs, 1);
    ScriptedUpdater::fail(updater->installPromise, updateError("install"));
    await(installing);
    EXPECT_EQ(controller.state().phase, UpdatePhase::failed);
    EXPECT_EQ(controller.state().error, QStringLiteral("install"));
    // A failed state allows a new check.
    controller.checkAndDownload();
    // Read straight after the call: the second check starts at once, and its run is left pending
    // at the end of the test.
    EXPECT_EQ(updater->checks, 2);
}

TEST_F(UpdateControllerTest, DisposedControllerPublishesNothing)
{
    QFuture<void> run = controller.checkAndDownload();
    // Taken after the run has started, so the checking phase is already counted and only later
    // signals would change the size.
    const auto published = phases.size();
    controller.dispose();
    updater->checkPromise->addResult(std::optional<AppUpdate>());
    updater->checkPromise->finish();
    // Disposal silences the signals but must not leave the run's future open.
    await(run);
    EXPECT_TRUE(controller.disposed());
    EXPECT_EQ(phases.size(), published);
}

// The whole road against the loopback release host: check, download,
// ready, install through the fake launcher and exit.
TEST(UpdateControllerRoadTest, FromCheckToLaunch)
{
    UpdateServer server;
    publishRelease(server, "0.1.9+2", QByteArray(200 * 1024, 'i'));
    QTemporaryDir temp;
    auto launcher = std::make_shared<RecordingLauncher>();
    // The settings' exit callback holds a reference to this vector, so it is declared before them
    // and before the updater and outlives both.
    std::vector<int> exits;
    const AppUpdaterIo::Settings settings = loopbackUpdaterSettings(server, temp.path(), launcher, exits);
    auto updater = std::make_shared<AppUpdaterIo>(settings);
    UpdateController controller(updater);
    ASSERT_TRUE(controller.state().supported);

    // A silent run goes as far as ready and stops there; the installer starts only through
    // install().
    await(controller.checkAndDownload(true));
    ASSERT_EQ(controller.state().phase, UpdatePhase::ready);
    EXPECT_EQ(controller.state().update->version.toString(), QStringLiteral("0.1.9+2"));
    await(controller.install());
    ASSERT_EQ(launcher->started.size(), 1u);
    // The file name comes from the version with its plus sign turned into a dot: 0.1.9+2 gives
    // Varnoq-Setup-0.1.9.2.exe. The recorder puts the program first and its arguments after it.
    EXPECT_EQ(launcher->started.front(),
              (QStringList{QDir(temp.path()).filePath(QStringLiteral("varnoq-update/Varnoq-Setup-0.1.9.2.exe")),
                           QStringLiteral("/SILENT"), QStringLiteral("/SUPPRESSMSGBOXES"), QStringLiteral("/NORESTART"),
                           QStringLiteral("/CLOSEAPPLICATIONS")}));
    // RecordingLauncher answers true by default, and a started installer must lead to exactly one
    // exit with code 0.
    EXPECT_EQ(exits, std::vector<int>{0});
    updater->dispose();
}
