/*
 * Runs a small HTTP server that plays the release host, with an installer answer that can be made
 * to misbehave. The constructor registers the handlers, binds a free port, starts the listening
 * thread and waits for it to run; the destructor stops and joins it. Tests change the feed, the
 * bytes and the mode through setters while requests may be running, so both sides take _mutex.
 * Handlers copy what they need under the lock and answer without it.
 */
#include "UpdateServer.h"

#include <httplib.h>

#include <stdexcept>

namespace varnoq::updatetest {

UpdateServer::UpdateServer() : _server(std::make_unique<httplib::Server>())
{
    _server->Get("/downloads/windows/update.json", [this](const httplib::Request&, httplib::Response& res) {
        std::string body;
        int status;
        std::chrono::milliseconds delay;
        {
            // Held only for the copies. The delay below is slept through without the lock, so a
            // setter never waits for a slow answer.
            const std::lock_guard lock(_mutex);
            body = _feed;
            status = _feedStatus;
            delay = _feedDelay;
        }
        // The feed's delay is the behaviour under test (a slow server), in steps so that a stop ends it.
        for (auto waited = std::chrono::milliseconds(0); waited < delay && !_stopping; waited += std::chrono::milliseconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        res.status = status;
        res.set_content(body, "application/json");
    });

    const auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        // Counts requests to both installer paths, so a client that follows a redirect adds 2: one
        // for the redirect and one for the target.
        ++_installerRequests;
        std::shared_ptr<const std::string> bytes;
        InstallerMode mode;
        {
            const std::lock_guard lock(_mutex);
            // Copies the pointer, not the bytes. The content providers below run after this
            // handler has returned and keep the bytes alive through it, even if setInstaller()
            // replaces them meanwhile.
            bytes = _installer;
            mode = _mode;
        }
        // The redirect target ignores the mode. Without this, RedirectSame would send the client
        // from this path back to itself without end.
        if (req.path == "/real/Varnoq-Setup.exe")
            mode = InstallerMode::Normal;
        switch (mode) {
        case InstallerMode::Normal:
            res.set_content_provider(bytes->size(), "application/octet-stream",
                                     [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // Hands over at most 1 MiB per call; the library calls
                                         // again with a higher offset until the declared length is
                                         // sent. An installer of 200 KiB goes out in one call.
                                         const size_t n = std::min<size_t>(length, 1 << 20);
                                         return sink.write(bytes->data() + offset, n);
                                     });
            break;
        case InstallerMode::Chunked:
        case InstallerMode::ExtraBytes: {
            // For 204800 installer bytes, Chunked sends 204800 and ExtraBytes 204800 + 1048576 =
            // 1253376.
            const size_t total = bytes->size() + (mode == InstallerMode::ExtraBytes ? (1u << 20) : 0u);
            res.set_chunked_content_provider("application/octet-stream",
                                             [bytes, total](size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= total) {
                                                     // Ends the chunked body properly, so the client sees
                                                     // a complete answer and has to judge the length
                                                     // itself.
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const size_t n = std::min<size_t>(total - offset, 64 * 1024);
                                                 std::string chunk(n, '\0');
                                                 // Positions past the end of the installer are filled
                                                 // with 'x', so the surplus follows the true bytes
                                                 // without a gap.
                                                 for (size_t i = 0; i < n; ++i)
                                                     chunk[i] = offset + i < bytes->size() ? (*bytes)[offset + i] : 'x';
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
            break;
        }
        case InstallerMode::Stall:
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t offset, httplib::DataSink& sink) {
                                                 // The first call sends its chunk and returns; the
                                                 // next one arrives with offset 65536 and goes into
                                                 // the wait below.
                                                 if (offset == 0) {
                                                     const std::string chunk(64 * 1024, 's');
                                                     return sink.write(chunk.data(), chunk.size());
                                                 }
                                                 // A stalled download is the behaviour under test:
                                                 // silent far longer than any client waits.
                                                 for (int i = 0; i < 6000 && !_stopping; ++i)
                                                     std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                                 // Reached after about 60 s (6000 steps of 10 ms) or
                                                 // on shutdown. Returning false breaks the answer off
                                                 // without the closing chunk, so it never looks
                                                 // complete.
                                                 return false;
                                             });
            break;
        case InstallerMode::RedirectOther:
            // The same machine under another name: a client that compares host names sees
            // "localhost" differ from 127.0.0.1. The port is read when a request comes, by which
            // time it is bound.
            res.set_redirect("http://localhost:" + std::to_string(_port) + "/real/Varnoq-Setup.exe");
            break;
        case InstallerMode::RedirectSame:
            res.set_redirect("/real/Varnoq-Setup.exe");
            break;
        case InstallerMode::NotFound:
            res.status = 404;
            res.set_content("missing", "text/plain");
            break;
        }
    };
    _server->Get("/Varnoq-Setup.exe", serve);
    _server->Get("/real/Varnoq-Setup.exe", serve);

    // Binding happens here rather than in the thread, so the port is known, and a failure can be
    // thrown, before the thread exists.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0)
        throw std::runtime_error("the update server cannot listen");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // Until it listens (at most 30 s on a busy machine).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls every 2 ms, so a test does not send its first request before the server runs.
    while (!_server->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

UpdateServer::~UpdateServer()
{
    // Set before stop(), so that handlers sleeping in a delayed feed or a stalled download leave
    // their loops soon. Otherwise the join below could wait out their full time. The join itself
    // must come before the members go, because the handlers use them through `this`.
    _stopping = true;
    _server->stop();
    if (_thread.joinable())
        _thread.join();
}

QString UpdateServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(_port);
}

void UpdateServer::setFeed(const QByteArray& body, int status)
{
    const std::lock_guard lock(_mutex);
    _feed = body.toStdString();
    _feedStatus = status;
}

void UpdateServer::setFeedDelay(std::chrono::milliseconds delay)
{
    const std::lock_guard lock(_mutex);
    _feedDelay = delay;
}

void UpdateServer::setInstaller(const QByteArray& bytes)
{
    const std::lock_guard lock(_mutex);
    // Makes a new string instead of changing the old one, which a running answer may still be
    // reading.
    _installer = std::make_shared<std::string>(bytes.toStdString());
}

void UpdateServer::setInstallerMode(InstallerMode mode)
{
    const std::lock_guard lock(_mutex);
    _mode = mode;
}

} // namespace varnoq::updatetest
