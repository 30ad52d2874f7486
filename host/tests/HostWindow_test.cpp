/*
 * Checks both outcomes of opening the host window: a missing application library leaves no window
 * at all, while a loadable one gives a titled window that stays transparent until its first frame.
 * Each test aims an EngineProject at one library and hands it to HostWindow.
 */
#include "HostWindow.h"
#include "NativePlugins.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace varnoq::host;

namespace {

EngineProject projectWithLibrary(const QString& library)
{
    EngineProject project = EngineProject::forProgramFolder(QStringLiteral("/nonexistent"), {"satu"});
    project.appLibraryPath = library;
    return project;
}

} // namespace

TEST(HostWindow, MissingApplicationLibraryOpensNoWindow)
{
    HostWindow window(projectWithLibrary(QStringLiteral("/nonexistent/data/app.so")));
    EXPECT_FALSE(window.openWindow(QStringLiteral("Varnoq"), QPoint(10, 10), QSize(1280, 720)));
    EXPECT_EQ(window.view(), nullptr);
    EXPECT_TRUE(QGuiApplication::topLevelWindows().isEmpty());
}

TEST(HostWindow, OpensTitledWindowAndRevealsItAfterTheFirstFrame)
{
    HostWindow window(projectWithLibrary(QStringLiteral(VARNOQ_ECHO_APP)));
    ASSERT_TRUE(window.openWindow(QStringLiteral("Varnoq"), QPoint(10, 10), QSize(1280, 720)));
    ASSERT_NE(window.view(), nullptr);
    EXPECT_EQ(window.view()->title(), QStringLiteral("Varnoq"));
    // Nothing has processed events since openWindow, so the window is still hidden by its zero
    // opacity; the wait below lets the first frame arrive.
    EXPECT_FALSE(window.isRevealed());
    EXPECT_EQ(window.view()->opacity(), 0.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isRevealed(); }, 30000));
    EXPECT_EQ(window.view()->opacity(), 1.0);
    // List equality includes the order, so this also pins the order of registration.
    EXPECT_EQ(registeredPluginNames(window.view()->engine()),
        (QStringList{"file_selector", "secure_storage", "bluetooth_printer", "sqlite_loader", "url_launcher",
            "share_sheet"}));
}
