#pragma once

#include "UpdateServer.h"
#include "data/update/AppUpdaterIo.h"
#include "data/update/InstallerLauncher.h"

#include <QCryptographicHash>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace varnoq::updatetest {

// Records the installers it is asked to start instead of starting them;
// answers `starts`.
class RecordingLauncher : public InstallerLauncher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        started.push_back(QStringList{program} + arguments);
        return starts;
    }
    std::vector<QStringList> started;
    bool starts = true;
};

// A release on the loopback host: `installer` as "/Varnoq-Setup.exe" and a
// feed that announces it as `version`.
inline void publishRelease(UpdateServer& server, const std::string& version, const QByteArray& installer,
                           const std::string& notes = {})
{
    server.setInstaller(installer);
    nlohmann::json feed = {
        {"version", version},
        {"url", server.installerUrl().toStdString()},
        {"sha256", QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex().toStdString()},
        {"size", installer.size()}};
    if (!notes.empty())
        feed["notes"] = notes;
    server.setFeed(QByteArray::fromStdString(feed.dump()));
}

// The updater of an installed 0.1.8+0 reading the loopback feed; downloads go
// below `folder`, the installer is "started" by `launcher`, exit codes land
// in `exits`.
inline AppUpdaterIo::Settings loopbackUpdaterSettings(const UpdateServer& server, const QString& folder,
                                                      std::shared_ptr<InstallerLauncher> launcher,
                                                      std::vector<int>& exits)
{
    AppUpdaterIo::Settings settings;
    settings.currentVersion = QStringLiteral("0.1.8+0");
    settings.feedUrl = server.feedUrl();
    settings.tempDirectory = [folder] { return folder; };
    settings.launcher = std::move(launcher);
    settings.exit = [&exits](int code) { exits.push_back(code); };
    return settings;
}

} // namespace varnoq::updatetest
