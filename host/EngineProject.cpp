/*
 * Derives the engine's paths from the program's folder by joining names only; nothing is checked
 * for existence here, so a missing file shows up only when a path is used.
 */
#include "EngineProject.h"

#include <QDir>

namespace varnoq::host {

EngineProject EngineProject::forProgramFolder(const QString& programDir, std::vector<std::string> arguments)
{
    const QDir data(QDir(programDir).filePath(QStringLiteral("data")));
    EngineProject project;
    project.dataFolder = data.path();
    project.assetsPath = data.filePath(QStringLiteral("assets"));
    project.icuDataPath = data.filePath(QStringLiteral("icudtl.dat"));
    project.appLibraryPath = data.filePath(QStringLiteral("app.so"));
    project.arguments = std::move(arguments);
    return project;
}

} // namespace varnoq::host
