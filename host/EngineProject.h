#pragma once

#include <QString>
#include <string>
#include <vector>

namespace varnoq::host {

// What the UI engine is started with: the folder "data" beside the program, the
// files in it, and the arguments for the application's entry point.
struct EngineProject {
    QString dataFolder;
    QString assetsPath;
    QString icuDataPath;
    QString appLibraryPath;
    std::vector<std::string> arguments;

    // The project for the "data" folder beside the program in programDir.
    static EngineProject forProgramFolder(const QString& programDir, std::vector<std::string> arguments);
};

} // namespace varnoq::host
