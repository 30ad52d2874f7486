/*
 * Runs the real updater against a test HTTP server and a temporary folder, with a recording
 * launcher and a recording exit function in place of a real process start and process end. The
 * fixture serves one generated installer and a feed whose size and digest are computed from the
 * same bytes; a test then alters the feed, the server's behaviour or the files on disk. Failures
 * are compared by their AppUpdateException code, and the folder, the launcher and the exit codes
 * show what a failure left behind.
 */
#include "LoopbackRelease.h"
#include "UpdateServer.h"

#include "data/api/tests/AwaitFuture.h"
#include "data/update/AppUpdateException.h"
#include "data/update/AppUpdaterIo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

using namespace varnoq;
using namespace varnoq::updatetest;
using test::await;

namespace {

// Gives the digest as 64 lower-case hexadecimal digits, the form the feed carries.
QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Fills the buffer with a fixed pattern (7, 38, 69, ...) that repeats after 256 bytes. The same
// size gives the same bytes on each call, so a test can build the served body and the expected one
// separately.
QByteArray installerBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + 7) & 0xff);
    return bytes;
}

// Serves a feed for 0.2.0+3 by default, newer than the 0.1.8+0 that updater() claims to be
// running. The installer is set in the initializer list because the constructor body hands it to
// the server and derives the feed from it. The odd 17 bytes above 3 MiB leave a short last piece
// when the body is read in power-of-two chunks.
class AppUpdaterIoTest : public ::testing::Test
{
protected:
    AppUpdaterIoTest() : installer(installerBytes(3 * 1024 * 1024 + 17)), launcher(std::make_shared<RecordingLauncher>())
    {
        server.setInstaller(installer);
        setFeed("0.2.0+3");
    }

    // Size and digest come from the installer member, not from the server, so a test that replaces
    // one must replace the other as well. The spaces around the notes are there to be trimmed by
    // the updater.
    nlohmann::json feed(const std::string& version)
    {
        return {{"version", version},
                {"url", server.installerUrl().toStdString()},
                {"sha256", sha256(installer).toStdString()},
                {"size", installer.size()},
                {"notes", "  Perbaikan kecil.  "}};
    }
    void setFeed(const std::string& version) { server.setFeed(QByteArray::fromStdString(feed(version).dump())); }
    void setFeedJson(const nlohmann::json& json) { server.setFeed(QByteArray::fromStdString(json.dump())); }

    // Builds a new updater from the fixture's present values, so changes to headerTimeout must
    // come before this call. The exit callback captures the fixture, which therefore has to
    // outlive the updater.
    std::unique_ptr<AppUpdaterIo> updater(const QString& current = QStringLiteral("0.1.8+0"))
    {
        AppUpdaterIo::Settings settings;
        settings.currentVersion = current;
        settings.feedUrl = server.feedUrl();
        settings.tempDirectory = [dir = temp.path()] { return dir; };
        settings.launcher = launcher;
        // Records the code; the default, std::exit, would end the test process.
        settings.exit = [this](int code) { exitCodes.push_back(code); };
        // Upper bounds a loaded machine keeps: only the stalled body may
        // reach the stall time-out.
        settings.headerTimeout = headerTimeout;
        settings.stallTimeout = std::chrono::seconds(3);
        settings.exitDelay = std::chrono::milliseconds(50);
        return std::make_unique<AppUpdaterIo>(settings);
    }

    template <class T>
    QString codeOf(QFuture<T> future)
    {
        try {
            // The wait is far longer than the time-outs set above, so the updater's own time-out
            // is reached first.
            await(future, std::chrono::seconds(30));
        } catch (const AppUpdateException& e) {
            lastDetail = e.what();
            return e.code();
        }
        return QStringLiteral("<none>");
    }

    std::string lastDetail; // what the last failure said, for the test's message
    QString folder() const { return QDir(temp.path()).filePath(QStringLiteral("varnoq-update")); }
    // Hidden files are listed too, so a partial download under a dot name would also count as left
    // behind.
    QStringList folderFiles() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }

    UpdateServer server;
    QTemporaryDir temp;
    QByteArray installer;
    std::chrono::milliseconds headerTimeout{15000};
    std::shared_ptr<RecordingLauncher> launcher;
    std::vector<int> exitCodes;
};

} // namespace

TEST_F(AppUpdaterIoTest, NewerFeedDownloadsVerifiesAndLaunches)
{
    const auto io = updater();
    EXPECT_TRUE(io->supported());
    EXPECT_EQ(io->currentVersion(), QStringLiteral("0.1.8+0"));
    const std::optional<AppUpdate> update = await(io->check());
    ASSERT_TRUE(update);
    EXPECT_EQ(update->version.toString(), QStringLiteral("0.2.0+3"));
    EXPECT_EQ(update->notes, QStringLiteral("Perbaikan kecil."));
    EXPECT_EQ(update->installer.size, installer.size());

    std::vector<double> progress;
    // A missing fraction is recorded as -1, which would break the ascending order checked below if
    // it came after a known one.
    await(io->download(*update, [&](std::optional<double> f) { progress.push_back(f.value_or(-1)); }));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    const QString file = QDir(folder()).filePath(QStringLiteral("Varnoq-Setup-0.2.0.3.exe"));
    ASSERT_EQ(io->installerFile(), file);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), installer);
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: the folder is open to its owner
    // alone, and the file is readable and writable by the owner without being executable.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    await(io->install(), std::chrono::seconds(30));
    ASSERT_EQ(launcher->started.size(), 1u);
    EXPECT_EQ(launcher->started[0],
              (QStringList{file, QStringLiteral("/SILENT"), QStringLiteral("/SUPPRESSMSGBOXES"),
                           QStringLiteral("/NORESTART"), QStringLiteral("/CLOSEAPPLICATIONS")}));
    // Checked straight after the wait, so the exit function must have been called by the time the
    // install future finishes.
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(AppUpdaterIoTest, SameVersionIsNoUpdateAndClearsLeftovers)
{
    // Plants an installer from an earlier update; a check that finds nothing newer is expected to
    // remove the whole folder.
    QDir().mkpath(folder());
    QFile leftover(QDir(folder()).filePath(QStringLiteral("Varnoq-Setup-0.1.8.0.exe")));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    // A version without a build counts as build 0, so 0.1.8 equals the running 0.1.8+0.
    setFeed("0.1.8");
    // The temporary updater lives until the end of the full expression, so it is still there while
    // the future is awaited.
    EXPECT_EQ(await(updater()->check()), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(folder()));
    // The build only decides between equal versions: 0.1.7+9 stays older than 0.1.8+0 despite its
    // higher build.
    setFeed("0.1.7+9");
    EXPECT_EQ(await(updater()->check()), std::nullopt);
}

TEST_F(AppUpdaterIoTest, FeedBreakingARuleIsAManifestFailure)
{
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* code;
    };
    // The first case is the accepted one: an upper-case digest is still valid. The size limit is
    // 300 * 1024 * 1024 = 314572800 bytes, so 314572801 is the smallest size refused for being too
    // large. Values of the wrong JSON type are refused rather than converted, as with the size
    // "100".
    const std::vector<Case> cases{
        {"upper-case digest", [this](nlohmann::json& j) { j["sha256"] = sha256(installer).toUpper().toStdString(); }, "<none>"},
        {"63 characters", [](nlohmann::json& j) { j["sha256"] = std::string(63, 'a'); }, "manifest"},
        {"not hexadecimal", [](nlohmann::json& j) { j["sha256"] = std::string(64, 'g'); }, "manifest"},
        {"size 0", [](nlohmann::json& j) { j["size"] = 0; }, "manifest"},
        {"size over 300 MiB", [](nlohmann::json& j) { j["size"] = 314572801; }, "manifest"},
        {"size as text", [](nlohmann::json& j) { j["size"] = "100"; }, "manifest"},
        {"url http elsewhere", [](nlohmann::json& j) { j["url"] = "http://varnoq.id/Varnoq-Setup.exe"; }, "manifest"},
        {"url on another host", [](nlohmann::json& j) { j["url"] = "https://evil.example/Varnoq-Setup.exe"; }, "manifest"},
        {"url not text", [](nlohmann::json& j) { j["url"] = 5; }, "manifest"},
        {"bad version", [](nlohmann::json& j) { j["version"] = "1.2"; }, "manifest"},
        {"version as number", [](nlohmann::json& j) { j["version"] = 2; }, "manifest"},
        {"no version", [](nlohmann::json& j) { j.erase("version"); }, "manifest"},
        {"not an object", [](nlohmann::json& j) { j = nlohmann::json::array({1, 2}); }, "manifest"},
    };
    for (const Case& c : cases) {
        // Each case starts from a valid feed, so the one changed field is what causes the result.
        nlohmann::json json = feed("0.2.0");
        c.change(json);
        setFeedJson(json);
        EXPECT_EQ(codeOf(updater()->check()), QString::fromLatin1(c.code)) << c.what;
    }
    server.setFeed("{not json", 200);
    EXPECT_EQ(codeOf(updater()->check()), QStringLiteral("manifest"));
    // The body is valid here, so the status 500 alone has to cause the failure.
    server.setFeed(QByteArray::fromStdString(feed("0.2.0").dump()), 500);
    EXPECT_EQ(codeOf(updater()->check()), QStringLiteral("manifest"));
}

TEST_F(AppUpdaterIoTest, UnreachableOrSlowFeedIsANetworkFailure)
{
    // A feed that stays silent far past the header time-out.
    headerTimeout = std::chrono::milliseconds(1500);
    server.setFeedDelay(std::chrono::seconds(120));
    EXPECT_EQ(codeOf(updater()->check()), QStringLiteral("network"));
    server.setFeedDelay(std::chrono::milliseconds(0));

    AppUpdaterIo::Settings settings;
    settings.currentVersion = QStringLiteral("0.1.8");
    // Nothing is expected to listen on port 1, so the connection is refused at once. No launcher
    // is set either, yet the code is "network": checking needs a version and a feed, not a way to
    // install.
    settings.feedUrl = QStringLiteral("http://127.0.0.1:1/downloads/windows/update.json");
    EXPECT_EQ(codeOf(AppUpdaterIo(settings).check()), QStringLiteral("network"));
}

TEST_F(AppUpdaterIoTest, WithoutVersionOrFeedTheUpdaterIsUnsupported)
{
    // Each row spoils one input: a version with two parts instead of three, plain http to a host
    // that is not loopback, and text that is no address. No launcher is set, so supported() would
    // be false anyway; hasFeed() is what tells whether the row was refused.
    for (const auto& [version, feedUrl] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("0.1"), QStringLiteral("https://varnoq.id/downloads/windows/update.json")},
             {QStringLiteral("0.1.8+0"), QStringLiteral("http://varnoq.id/downloads/windows/update.json")},
             {QStringLiteral("0.1.8+0"), QStringLiteral("not a url")}}) {
        AppUpdaterIo::Settings settings;
        settings.currentVersion = version;
        settings.feedUrl = feedUrl;
        AppUpdaterIo io(settings);
        EXPECT_FALSE(io.hasFeed());
        EXPECT_FALSE(io.supported());
        EXPECT_EQ(codeOf(io.check()), QStringLiteral("unsupported"));
    }
    EXPECT_FALSE(createAppUpdater()->supported()); // no installer launcher in this build
}

TEST_F(AppUpdaterIoTest, BrokenDownloadsFailWithTheirCodeAndLeaveNoFile)
{
    // One updater serves all the cases, so a failed download must not hinder the next one.
    const auto io = updater();
    const AppUpdate update = *await(io->check());
    struct Case {
        const char* what;
        UpdateServer::InstallerMode mode;
        std::function<void(AppUpdate&)> change;
        const char* code;
    };
    // A size raised by one is tried in two modes: Normal, where the declared length already
    // disagrees, and Chunked, where no length is declared and the shortfall shows only when the
    // body ends. The digest of 64 zeros is well formed, so it gets past the format rules and fails
    // only in the comparison. The stalled body runs into the 3 second stall time-out and counts as
    // a network failure. The last two cases must succeed.
    const std::vector<Case> cases{
        {"wrong declared length", UpdateServer::InstallerMode::Normal, [](AppUpdate& u) { u.installer.size += 1; }, "download"},
        {"more bytes than size", UpdateServer::InstallerMode::ExtraBytes, nullptr, "download"},
        {"fewer bytes than size", UpdateServer::InstallerMode::Chunked, [](AppUpdate& u) { u.installer.size += 1; }, "download"},
        {"stalled body", UpdateServer::InstallerMode::Stall, nullptr, "network"},
        {"wrong digest", UpdateServer::InstallerMode::Normal,
         [](AppUpdate& u) { u.installer.sha256 = QString(64, u'0'); }, "checksum"},
        {"status 404", UpdateServer::InstallerMode::NotFound, nullptr, "download"},
        {"redirect to another host", UpdateServer::InstallerMode::RedirectOther, nullptr, "download"},
        {"redirect on the same host", UpdateServer::InstallerMode::RedirectSame, nullptr, "<none>"},
        {"no declared length", UpdateServer::InstallerMode::Chunked, nullptr, "<none>"},
    };
    for (const Case& c : cases) {
        // Works on a copy, so one case's change does not reach the next. A null change leaves the
        // update as the feed gave it.
        AppUpdate attempt = update;
        if (c.change)
            c.change(attempt);
        server.setInstallerMode(c.mode);
        EXPECT_EQ(codeOf(io->download(attempt, nullptr)), QString::fromLatin1(c.code)) << c.what << ": " << lastDetail;
        // A successful download keeps its installer, so only the failing cases expect an empty
        // folder.
        if (QString::fromLatin1(c.code) != u"<none>") {
            EXPECT_EQ(folderFiles(), QStringList()) << c.what;
        }
    }
}

TEST_F(AppUpdaterIoTest, OversizedBodyStopsAtOnce)
{
    // A body far longer than announced is cut as soon as the total passes it.
    installer = installerBytes(64 * 1024);
    server.setInstaller(installerBytes(64 * 1024));
    server.setInstallerMode(UpdateServer::InstallerMode::ExtraBytes);
    setFeed("0.2.0");
    const auto io = updater();
    const AppUpdate update = *await(io->check());
    std::vector<double> progress;
    EXPECT_EQ(codeOf(io->download(update, [&](std::optional<double> f) { progress.push_back(*f); })),
              QStringLiteral("download"));
    // Few reports mean that the transfer ended near the announced size instead of running on
    // through the extra bytes.
    EXPECT_LE(progress.size(), 2u);
    EXPECT_EQ(folderFiles(), QStringList());
}

TEST_F(AppUpdaterIoTest, InstallerChangedAfterVerificationIsRefused)
{
    const auto io = updater();
    const AppUpdate update = *await(io->check());
    await(io->download(update, nullptr));
    const QString file = *io->installerFile();
    QFile swapped(file);
    // ReadWrite does not truncate, so overwriting 7 bytes at offset 100 keeps the file size. The
    // pattern has the value 35 there and 'p' is 112, so the digest changes and only hashing the
    // file again can notice it.
    ASSERT_TRUE(swapped.open(QIODevice::ReadWrite));
    swapped.seek(100);
    swapped.write("planted");
    swapped.close();

    EXPECT_EQ(codeOf(io->install()), QStringLiteral("checksum"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(launcher->started.empty());
    EXPECT_TRUE(exitCodes.empty());
    // The refusal also forgets the installer, so a second attempt reports that there is no
    // download instead of another checksum failure.
    EXPECT_EQ(codeOf(io->install()), QStringLiteral("download"));
}

TEST_F(AppUpdaterIoTest, InstallWithoutDownloadOrLaunchFails)
{
    const auto io = updater();
    // Nothing has been downloaded yet, so install has no verified file to start.
    EXPECT_EQ(codeOf(io->install()), QStringLiteral("download"));
    await(io->download(*await(io->check()), nullptr));
    // The launcher now reports that the process did not start; the application must then keep
    // running, so no exit code may be recorded.
    launcher->starts = false;
    EXPECT_EQ(codeOf(io->install()), QStringLiteral("install"));
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(AppUpdaterIoTest, PlantedDownloadFolderNeverReceivesTheInstaller)
{
    const QString elsewhere = QDir(temp.path()).filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    // Puts a symbolic link where the download folder belongs. Writing through it would place the
    // installer in the other folder, so the updater has to replace the link with a real folder.
    ASSERT_TRUE(QFile::link(elsewhere, folder()));
    const auto io = updater();
    await(io->download(*await(io->check()), nullptr));
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(QFileInfo(folder()).isSymLink());
}

TEST_F(AppUpdaterIoTest, RedirectsStayOnTheFeedHostOverHttps)
{
    const QUrl feed(QStringLiteral("https://varnoq.id/downloads/windows/update.json"));
    EXPECT_TRUE(AppUpdaterIo::redirectAllowed(feed, QUrl(QStringLiteral("https://varnoq.id/other.json"))));
    EXPECT_TRUE(AppUpdaterIo::redirectAllowed(feed, QUrl(QStringLiteral("https://VARNOQ.id:8443/x"))));
    EXPECT_FALSE(AppUpdaterIo::redirectAllowed(feed, QUrl(QStringLiteral("http://varnoq.id/other.json"))));
    EXPECT_FALSE(AppUpdaterIo::redirectAllowed(feed, QUrl(QStringLiteral("https://cdn.varnoq.id/x"))));
    EXPECT_FALSE(AppUpdaterIo::redirectAllowed(feed, QUrl(QStringLiteral("https://evil.example/x"))));
    const QUrl local(QStringLiteral("http://127.0.0.1:8080/update.json"));
    EXPECT_TRUE(AppUpdaterIo::redirectAllowed(local, QUrl(QStringLiteral("http://127.0.0.1:9090/x"))));
    EXPECT_FALSE(AppUpdaterIo::redirectAllowed(local, QUrl(QStringLiteral("http://localhost:8080/x"))));
}

TEST_F(AppUpdaterIoTest, InstallerFileNameCarriesTheBuild)
{
    EXPECT_EQ(AppUpdaterIo::installerFileName(*ReleaseVersion::tryParse(u"1.2.3")), QStringLiteral("Varnoq-Setup-1.2.3.0.exe"));
    EXPECT_EQ(AppUpdaterIo::installerFileName(*ReleaseVersion::tryParse(u"0.1.9+2")), QStringLiteral("Varnoq-Setup-0.1.9.2.exe"));
}
