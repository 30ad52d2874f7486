// The about panel over the real updater: the release feed and installer come
// from a loopback server, the installer is started by a stand-in launcher.
#include "LoopbackRelease.h"
#include "ManualTimers.h"
#include "ScreenDriver.h"
#include "ShellFixture.h"
#include "container/Providers.h"
#include "data/update/AppUpdaterIo.h"
#include "data/update/UpdateController.h"
#include "features/shell/ShellRoot.h"

#include <QDir>
#include <QQmlContext>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace varnoq::testing {

using namespace varnoq::shelltest;
using namespace varnoq::updatetest;

namespace {

// An item that is not in the scene reads as an empty string, just like an item without text.
// Waiting for a text that is not empty therefore covers both the item's creation and its first
// text.
QString textOf(QmlScene& scene, const char* name)
{
    QQuickItem* item = itemNamed(scene, QString::fromLatin1(name));
    return item ? item->property("text").toString() : QString();
}

} // namespace

TEST(AboutPanelUpdaterTest, CheckDownloadReadyQuestionAndInstallThroughTheRealUpdater)
{
    UpdateServer server;
    // The installer body is 2 * 1024 * 1024 + 5 = 2097157 bytes. That is an odd number, so reading
    // it in blocks of 2, 4096 or 65536 bytes leaves a short last block.
    publishRelease(server, "0.2.0+3", QByteArray(2 * 1024 * 1024 + 5, 'u'), "Perbaikan struk.");
    QTemporaryDir temp;
    auto launcher = std::make_shared<RecordingLauncher>();
    // Collects the exit codes in place of a real exit. It is declared before the container, so it
    // outlives the updater that reports into it.
    std::vector<int> exits;
    AppUpdaterIo::Settings settings = loopbackUpdaterSettings(server, temp.path(), launcher, exits);
    settings.exitDelay = std::chrono::milliseconds(50);

    ContainerUnderTest app;
    // The updater is supplied before the shell root and the scene are built over the container, so
    // the panel meets this one from its first read.
    app.container->supply(appUpdaterProvider, std::shared_ptr<AppUpdater>(std::make_shared<AppUpdaterIo>(settings)));
    ManualTimers timers;
    ShellRoot shell(*app.container, timers);
    QmlScene scene;
    // The name has to be known to the engine before load(), because the bindings look it up while
    // the scene is created. The scene is declared after the shell and so is destroyed before it.
    scene.engine().rootContext()->setContextProperty(QStringLiteral("shell"), &shell);
    ASSERT_TRUE(scene.load(QStringLiteral("import \"qrc:/varnoq/features/settings/qml\"\n"
                                          "Rectangle { color: Theme.pageBackground\n"
                                          "  AboutPanel { x: 16; y: 16; width: Math.min(parent.width - 32, 560) } }"),
                           QSize(1280, 720)))
        << scene.errors().toStdString();
    EXPECT_TRUE(devicetest::waitUntil([&] { return !textOf(scene, "aboutStatus").isEmpty(); }));
    EXPECT_TRUE(varnoq::testing::waitForStill(scene.window()));
    EXPECT_EQ(textOf(scene, "aboutVersion"), QStringLiteral("0.1.8+0"));
    EXPECT_EQ(textOf(scene, "aboutStatus"), QStringLiteral("Periksa versi terbaru."));

    // "Periksa pembaruan": the feed is read and the installer downloaded and checked.
    ASSERT_TRUE(clickOn(scene, QStringLiteral("aboutCheck")));
    // Keeps each status that differs from the one before it. A text that comes and goes between
    // two polls can be missed, so the list only explains a timeout and is not compared with
    // anything.
    QStringList seen;
    ASSERT_TRUE(devicetest::waitUntil([&] {
        const QString status = textOf(scene, "aboutStatus");
        if (seen.isEmpty() || seen.back() != status)
            seen << status;
        return status == QStringLiteral("Versi 0.2.0+3 siap dipasang.");
    }, 30000)) << seen.join(QStringLiteral(" | ")).toStdString();
    // One request for the whole run: the check and the download together fetched the installer
    // once.
    EXPECT_EQ(server.installerRequests(), 1);
    EXPECT_TRUE(varnoq::testing::waitForStill(scene.window()));
    screenshot(scene, "about-updater-ready");

    // "Pasang & mulai ulang" asks first; Escape keeps the application.
    ASSERT_TRUE(clickOn(scene, QStringLiteral("aboutInstall")));
    QObject* dialog = nullptr;
    // The pointer is looked up again on each poll, and the last one found is kept for the steps
    // below.
    EXPECT_TRUE(devicetest::waitUntil([&] {
        dialog = scene.find(QStringLiteral("updateInstallDialog"));
        return dialog && dialog->property("opened").toBool();
    }));
    EXPECT_TRUE(varnoq::testing::waitForStill(scene.window()));
    // The wait above only records a failure and lets the test go on, so a dialog that was not
    // found has to stop the test before its properties are read.
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->property("opened").toBool());
    screenshot(scene, "about-updater-question");
    pressKey(scene, Qt::Key_Escape);
    // A Qt Quick popup stops being "opened" as soon as its exit transition starts, but stays
    // "visible" until that has ended.
    EXPECT_TRUE(devicetest::waitUntil([&] { return !dialog->property("visible").toBool(); }));
    EXPECT_TRUE(varnoq::testing::waitForStill(scene.window()));
    EXPECT_TRUE(launcher->started.empty());

    // Asked again, "Pasang" starts the downloaded installer and closes the application.
    ASSERT_TRUE(clickOn(scene, QStringLiteral("aboutInstall")));
    // The same dialog object is used for the second question, so it has to survive being closed by
    // Escape.
    EXPECT_TRUE(devicetest::waitUntil([&] { return dialog->property("opened").toBool(); }));
    EXPECT_TRUE(varnoq::testing::waitForStill(scene.window()));
    ASSERT_TRUE(clickOn(scene, QStringLiteral("questionConfirm")));
    // Waiting for the exit code rather than for the launcher means that the start and the exit
    // have both happened when they are checked.
    ASSERT_TRUE(devicetest::waitUntil([&] { return !exits.empty(); }, 30000));
    ASSERT_EQ(launcher->started.size(), 1u);
    // Each recorded start is a list whose first entry is the program.
    EXPECT_TRUE(launcher->started.front().front().endsWith(QStringLiteral(".exe")));
    EXPECT_EQ(exits, std::vector<int>{0});
}

// A build with a release feed but no way to install: the panel says so and
// offers no check, and a check (the home screen's at start) downloads nothing.
TEST(AboutPanelUpdaterTest, WhereUpdatesCannotBeInstalledThePanelSaysSoAndNothingIsDownloaded)
{
    UpdateServer server;
    publishRelease(server, "0.2.0+3", QByteArray(64 * 1024, 'u'), "Perbaikan struk.");
    QTemporaryDir temp;
    std::vector<int> exits;
    // The missing launcher is what sets this test apart from the one above: the feed still offers
    // 0.2.0+3.
    AppUpdaterIo::Settings settings = loopbackUpdaterSettings(server, temp.path(), nullptr, exits);

    ContainerUnderTest app;
    app.container->supply(appUpdaterProvider, std::shared_ptr<AppUpdater>(std::make_shared<AppUpdaterIo>(settings)));
    ManualTimers timers;
    ShellRoot shell(*app.container, timers);
    QmlScene scene;
    scene.engine().rootContext()->setContextProperty(QStringLiteral("shell"), &shell);
    ASSERT_TRUE(scene.load(QStringLiteral("import \"qrc:/varnoq/features/settings/qml\"\n"
                                          "Rectangle { color: Theme.pageBackground\n"
                                          "  AboutPanel { x: 16; y: 16; width: Math.min(parent.width - 32, 560) } }"),
                           QSize(1280, 720)))
        << scene.errors().toStdString();
    EXPECT_TRUE(devicetest::waitUntil([&] { return !textOf(scene, "aboutUnsupported").isEmpty(); }));
    EXPECT_TRUE(varnoq::testing::waitForStill(scene.window()));
    EXPECT_EQ(textOf(scene, "aboutUnsupported"), QStringLiteral("Pembaruan otomatis tidak tersedia di versi aplikasi ini."));
    QQuickItem* unsupported = itemNamed(scene, QStringLiteral("aboutUnsupported"));
    ASSERT_NE(unsupported, nullptr);
    EXPECT_TRUE(unsupported->isVisible());
    QQuickItem* check = itemNamed(scene, QStringLiteral("aboutCheck"));
    // A check button that was never created and one that is hidden both count as not offered.
    EXPECT_TRUE(check == nullptr || !check->isVisible());
    screenshot(scene, "about-updates-unsupported");

    auto* updates = app.container->controllerOf<UpdateController>(updateStateProvider);
    ASSERT_NE(updates, nullptr);
    // Called on the controller because the panel has no button to click. Awaiting it keeps the
    // zero counts below from being read before the check has ended.
    devicetest::awaitFuture(updates->checkAndDownload(false));
    EXPECT_EQ(updates->state().phase, UpdatePhase::idle);
    EXPECT_EQ(server.installerRequests(), 0);
    // Looks at the top level of the folder only, for files and folders with "update" in their
    // names.
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).filter(
        QStringLiteral("update")).isEmpty());
}

} // namespace varnoq::testing
