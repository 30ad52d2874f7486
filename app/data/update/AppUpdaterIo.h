#pragma once

#include "data/update/AppUpdater.h"
#include "data/update/InstallerLauncher.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace varnoq {

// The updater over HTTP: reads the feed, streams the installer into the
// private folder "varnoq-update" of the temporary folder while reporting
// progress, verifies size and SHA-256, and starts it through the launcher
// with "/SILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/CLOSEAPPLICATIONS",
// then ends the process through the exit function.
//
// Redirects are followed only to the feed's host over https; plain http is
// accepted only for a loopback host (tests). Lives on the UI thread.
class AppUpdaterIo : public QObject, public AppUpdater
{
    Q_OBJECT

public:
    struct Settings
    {
        QString currentVersion;                                   // e.g. "0.1.8+0"
        QString feedUrl;                                          // https://host/downloads/windows/update.json
        std::function<QString()> tempDirectory;                   // QDir::tempPath() when empty
        std::shared_ptr<InstallerLauncher> launcher;              // none: install unsupported
        std::function<void(int)> exit;                            // ends the process; std::exit when empty
        std::chrono::milliseconds headerTimeout{20'000};          // feed, installer headers
        std::chrono::milliseconds stallTimeout{60'000};           // longest gap between body chunks
        std::chrono::milliseconds exitDelay{250};                 // after starting the installer
    };

    static constexpr qint64 maxInstallerBytes = 314'572'800;

    explicit AppUpdaterIo(Settings settings, QObject* parent = nullptr);
    ~AppUpdaterIo() override;

    QString currentVersion() const override;
    bool hasFeed() const override;
    bool supported() const override;
    QFuture<std::optional<AppUpdate>> check() override;
    QFuture<void> download(const AppUpdate& update, Progress onProgress) override;
    QFuture<void> install() override;
    void dispose() override;

    // The folder of the download, and the installer's file name for a version
    // ("Varnoq-Setup-0.1.9.2.exe").
    QString downloadFolder() const;
    static QString installerFileName(const ReleaseVersion& version);
    // Whether a redirect from an address may be followed to target: the
    // same host, over https (or plain http to this machine).
    static bool redirectAllowed(const QUrl& origin, const QUrl& target);
    // The verified installer, when a download finished.
    const std::optional<QString>& installerFile() const { return _installerFile; }

private:
    Settings _settings;
    std::optional<ReleaseVersion> _current;
    std::optional<QUrl> _feed;
    std::optional<QString> _installerFile;
    std::optional<AppInstaller> _installerInfo;
    QNetworkAccessManager* _network = nullptr;
    bool _disposed = false;
};

// The updater of this build: the build's version and feed address, and no
// installer launcher on this platform (so it is not supported).
std::shared_ptr<AppUpdater> createAppUpdater();

} // namespace varnoq
