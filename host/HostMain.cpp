#include "HostMain.h"

#include "CommandLine.h"
#include "EngineProject.h"
#include "HostWindow.h"
#include "platform/HostPlatform.h"

#include <QGuiApplication>
#include <QQuickStyle>

namespace varnoq::host {

int hostMain(int argc, char** argv)
{
    HostPlatform::attachConsole();
    // Arguments are taken before Qt sees them: Qt removes the ones it knows.
    std::vector<std::string> arguments = commandLineArguments(argc, argv);

    QGuiApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QGuiApplication::setApplicationVersion(QString::fromLatin1(kApplicationVersion));
    QGuiApplication::setOrganizationName(QString::fromLatin1(kApplicationName));
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QGuiApplication application(argc, argv);
    // Closing the window ends the loop through the window itself, not through Qt's default.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    HostPlatform::initializeCom();

    int exitCode = 0;
    {
        HostWindow window(EngineProject::forProgramFolder(QCoreApplication::applicationDirPath(), std::move(arguments)));
        if (!window.openWindow(QString::fromLatin1(kApplicationName), QPoint(10, 10), QSize(1280, 720)))
            return 1;
        window.setQuitWhenClosed(true);
        exitCode = QGuiApplication::exec();
    }
    HostPlatform::uninitializeCom();
    return exitCode;
}

} // namespace varnoq::host
