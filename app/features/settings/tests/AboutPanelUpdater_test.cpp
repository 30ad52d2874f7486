// The about panel over the real updater: the release feed and installer come
// from a loopback server, the installer is started by a stand-in launcher.
#include "ManualTimers.h"
#include "ScreenDriver.h"
#include "ShellFixture.h"
#include "UpdateServer.h"
#include "container/Providers.h"
#include "data/update/AppUpdaterIo.h"
#include "data/update/InstallerLauncher.h"
#include "features/shell/ShellRoot.h"

#include <QCryptographicHash>
#include <QQmlContext>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace varnoq::testing {

using namespace varnoq::shelltest;
using updatetest::UpdateServer;

namespace {

class StandInLauncher : public InstallerLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        started.push_back(QStringList{program} + arguments);
        return true;
    }
    std::vector<QStringList> started;
};

QByteArray installerBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + 5) & 0xff);
    return bytes;
}

QString textOf(QmlScene& scene, const char* name)
{
    QQuickItem* item = itemNamed(scene, QString::fromLatin1(name));
    return item ? item->property("text").toString() : QString();
}

} // namespace

TEST(AboutPanelUpdaterTest, CheckDownloadReadyQuestionAndInstallThroughTheRealUpdater)
{
    UpdateServer server;
    const QByteArray installer = installerBytes(2 * 1024 * 1024 + 5);
    server.setInstaller(installer);
    const nlohmann::json feed = {
        {"version", "0.2.0+3"},
        {"url", server.installerUrl().toStdString()},
        {"sha256", QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex().toStdString()},
        {"size", installer.size()},
        {"notes", "Perbaikan struk."}};
    server.setFeed(QByteArray::fromStdString(feed.dump()));

    QTemporaryDir temp;
    auto launcher = std::make_shared<StandInLauncher>();
    std::vector<int> exits;
    AppUpdaterIo::Settings settings;
    settings.currentVersion = QStringLiteral("0.1.8+0");
    settings.feedUrl = server.feedUrl();
    settings.tempDirectory = [dir = temp.path()] { return dir; };
    settings.launcher = launcher;
    settings.exit = [&exits](int code) { exits.push_back(code); };
    settings.exitDelay = std::chrono::milliseconds(50);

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
    scene.settle(200);
    EXPECT_EQ(textOf(scene, "aboutVersion"), QStringLiteral("0.1.8+0"));
    EXPECT_EQ(textOf(scene, "aboutStatus"), QStringLiteral("Periksa versi terbaru."));

    // "Periksa pembaruan": the feed is read and the installer downloaded and checked.
    ASSERT_TRUE(clickOn(scene, QStringLiteral("aboutCheck")));
    QStringList seen;
    ASSERT_TRUE(devicetest::waitUntil([&] {
        const QString status = textOf(scene, "aboutStatus");
        if (seen.isEmpty() || seen.back() != status)
            seen << status;
        return status == QStringLiteral("Versi 0.2.0+3 siap dipasang.");
    }, 20000)) << seen.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(server.installerRequests(), 1);
    scene.settle(200);
    screenshot(scene, "about-updater-ready");

    // "Pasang & mulai ulang" asks first; Escape keeps the application.
    ASSERT_TRUE(clickOn(scene, QStringLiteral("aboutInstall")));
    scene.settle(300);
    QObject* dialog = scene.find(QStringLiteral("updateInstallDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->property("opened").toBool());
    screenshot(scene, "about-updater-question");
    pressKey(scene, Qt::Key_Escape);
    scene.settle(300);
    EXPECT_TRUE(launcher->started.empty());

    // Asked again, "Pasang" starts the downloaded installer and closes the application.
    ASSERT_TRUE(clickOn(scene, QStringLiteral("aboutInstall")));
    scene.settle(300);
    ASSERT_TRUE(clickOn(scene, QStringLiteral("questionConfirm")));
    ASSERT_TRUE(devicetest::waitUntil([&] { return !exits.empty(); }, 5000));
    ASSERT_EQ(launcher->started.size(), 1u);
    EXPECT_TRUE(launcher->started.front().front().endsWith(QStringLiteral(".exe")));
    EXPECT_EQ(exits, std::vector<int>{0});
}

} // namespace varnoq::testing
