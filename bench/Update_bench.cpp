// Downloading a 300 MiB installer from a loopback server: AppUpdaterIo's
// download (streamed to its private file, length and SHA-256 verified)
// against a plain cpp-httplib GET into a file followed by the file's
// SHA-256. ratio = ours / raw; peak_ours_mb / peak_raw_mb = the process's
// peak resident memory during each side, the served 300 MiB included.
#include "BackupFixture.h"
#include "PairTimer.h"

#include "data/update/AppUpdaterIo.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <httplib.h>

#include <thread>

using namespace varnoq;
using namespace varnoq::bench;

namespace {

// 300 * 1,048,576 = 314,572,800 bytes.
constexpr qint64 kInstallerBytes = qint64(300) << 20;

// Serves the installer from memory on its own thread. The constructor returns only once the server
// is listening, so port and sha are ready for use, and the destructor ends the thread before the
// members go.
struct Server
{
    httplib::Server http;
    std::thread thread;
    int port = 0;
    std::shared_ptr<std::string> body = std::make_shared<std::string>(size_t(kInstallerBytes), '\0');
    QString sha;

    Server()
    {
        // Writes one byte per 4096-byte block, the block number modulo 256: offset 4096 gets 1,
        // offset 1,048,576 gets 0 again.
        for (size_t i = 0; i < body->size(); i += 4096)
            (*body)[i] = char(i / 4096);
        sha = QString::fromLatin1(
            QCryptographicHash::hash(QByteArrayView(body->data(), qsizetype(body->size())), QCryptographicHash::Sha256).toHex());
        http.Get("/Varnoq-Setup.exe", [this](const httplib::Request&, httplib::Response& res) {
            auto bytes = body;
            // The provider holds its own reference to the body, so the bytes outlive the handler
            // call. It writes at most 1 MiB each time and is called again with a higher offset
            // until the whole length is sent.
            res.set_content_provider(bytes->size(), "application/octet-stream",
                                     [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                                         return sink.write(bytes->data() + offset, std::min<size_t>(length, 1 << 20));
                                     });
        });
        // Binding comes before the thread starts, so the port is known when the URLs are built.
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~Server()
    {
        // Stopping makes the listening call return; without it the join would wait forever.
        http.stop();
        thread.join();
    }
};

void BM_Download(benchmark::State& state)
{
    ensureApplication("Update_bench");
    Server server;
    QTemporaryDir temp;
    AppUpdaterIo::Settings settings;
    settings.currentVersion = QStringLiteral("0.1.8+0");
    settings.feedUrl = QStringLiteral("http://127.0.0.1:%1/downloads/windows/update.json").arg(server.port);
    // Captures temp by reference, which holds because temp is declared before the updater and so
    // outlives it.
    settings.tempDirectory = [&temp] { return temp.path(); };
    AppUpdaterIo updater(settings);
    const AppUpdate update{*ReleaseVersion::tryParse(u"0.2.0"),
                           AppInstaller{QUrl(QStringLiteral("http://127.0.0.1:%1/Varnoq-Setup.exe").arg(server.port)),
                                        server.sha, kInstallerBytes},
                           std::nullopt};
    const QString rawFile = temp.filePath(QStringLiteral("raw.exe"));
    PairTimer timer;
    double peakOurs = 0;
    double peakRaw = 0;
    for (auto _ : state) {
        // The peak is reset before each side, so that one side's memory is not charged to the
        // other; the highest value over the iterations is kept.
        resetPeakMemory();
        timer.dao([&] { waitFor(updater.download(update, [](std::optional<double>) {})); });
        peakOurs = std::max(peakOurs, peakMemoryMb());
        resetPeakMemory();
        timer.raw([&] {
            QFile out(rawFile);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            httplib::Client client("127.0.0.1", server.port);
            // A short write returns false, which cancels the download.
            client.Get("/Varnoq-Setup.exe", [&out](const char* data, size_t length) {
                return out.write(data, qint64(length)) == qint64(length);
            });
            out.close();
            QFile in(rawFile);
            in.open(QIODevice::ReadOnly);
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(&in);
            // This also catches a failed or cut-off GET, because an incomplete file has another
            // digest.
            if (QString::fromLatin1(hash.result().toHex()) != server.sha)
                state.SkipWithError("raw digest differs");
        });
        peakRaw = std::max(peakRaw, peakMemoryMb());
    }
    timer.report(state);
    state.counters["peak_ours_mb"] = peakOurs;
    state.counters["peak_raw_mb"] = peakRaw;
    updater.dispose();
}
// Real time is used because much of the work happens on threads other than the measuring one.
BENCHMARK(BM_Download)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
