#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace varnoq {

// A CUPS scheduler of its own for one test: its configuration, spool, state
// and logs live in a temporary folder, it listens on 127.0.0.1 only, and it
// stops when the object goes away. The machine's own CUPS is not touched.
class CupsTestServer {
public:
    CupsTestServer() = default;
    ~CupsTestServer();
    CupsTestServer(const CupsTestServer&) = delete;
    CupsTestServer& operator=(const CupsTestServer&) = delete;

    // Starts the scheduler; false (with the reason in error()) when it does not come up.
    bool start();
    // Adds a raw queue (no driver, no filter) that sends its jobs to the device.
    bool addRawQueue(const QString& name, const QString& deviceUri);

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return _port; }
    QString error() const { return _error; }
    // The last lines of the scheduler's error log, for failure messages.
    QString logTail() const;

private:
    bool _waitUntilListening();
    void _stop();

    std::unique_ptr<QTemporaryDir> _root;
    QProcess _process;
    int _port = 0;
    QString _error;
};

} // namespace varnoq
