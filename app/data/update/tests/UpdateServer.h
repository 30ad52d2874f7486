#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace varnoq::updatetest {

// The release host for the updater tests: serves a feed at
// "/downloads/windows/update.json" and an installer at "/Varnoq-Setup.exe"
// over plain HTTP on a free port of 127.0.0.1, from its own threads.
// Switches make the installer answer go wrong in one way each.
class UpdateServer
{
public:
    enum class InstallerMode {
        Normal,          // the bytes with their length
        Chunked,         // the bytes without a declared length
        ExtraBytes,      // the bytes and 1 MiB more, without a declared length
        Stall,           // 64 KiB, then nothing until the client gives up
        RedirectOther,   // 302 to the same path on "localhost" (another host)
        RedirectSame,    // 302 to "/real/Varnoq-Setup.exe" on this host
        NotFound,        // 404
    };

    UpdateServer();
    ~UpdateServer();

    // "http://127.0.0.1:" + port.
    QString base() const;
    QString feedUrl() const { return base() + QStringLiteral("/downloads/windows/update.json"); }
    QString installerUrl() const { return base() + QStringLiteral("/Varnoq-Setup.exe"); }

    void setFeed(const QByteArray& body, int status = 200);
    void setFeedDelay(std::chrono::milliseconds delay);
    void setInstaller(const QByteArray& bytes);
    void setInstallerMode(InstallerMode mode);
    int installerRequests() const { return _installerRequests; }

private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::string _feed;
    int _feedStatus = 200;
    std::chrono::milliseconds _feedDelay{0};
    std::shared_ptr<const std::string> _installer = std::make_shared<std::string>();
    InstallerMode _mode = InstallerMode::Normal;
    std::atomic<int> _installerRequests{0};
    std::atomic<bool> _stopping{false};
};

} // namespace varnoq::updatetest
