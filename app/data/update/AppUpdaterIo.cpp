/*
 * Fetches the update feed, downloads the installer it names and starts it. check() reads the feed
 * and offers a release only if it is newer than the running version. download() hands the work to
 * an InstallerDownload, and only its success records the file and its expected size and hash,
 * which install() needs and checks again before the launch. One host and scheme rule covers the
 * installer's address and the redirects of both requests. Coded failures reach the caller through
 * the returned futures.
 */
#include "data/update/AppUpdaterIo.h"

#include "core/UiThread.h"
#include "data/backup/PrivateFolder.h"
#include "data/update/AppUpdateException.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QRegularExpression>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace varnoq {

namespace {

using Json = nlohmann::json;

const QStringList kInstallerArguments{QStringLiteral("/SILENT"), QStringLiteral("/SUPPRESSMSGBOXES"),
                                      QStringLiteral("/NORESTART"), QStringLiteral("/CLOSEAPPLICATIONS")};
// Set on both the feed and the installer request by requestFor; each single redirect must still
// pass guardRedirects.
constexpr int kMaxRedirects = 5;

bool updateHostIsLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// https, or plain http to this machine (tests and development).
bool acceptableScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"https" || (scheme == u"http" && updateHostIsLoopback(url.host()));
}

std::optional<QUrl> parseAddress(const QString& text)
{
    // Strict mode refuses a malformed address instead of repairing it. The host is tested apart
    // because a relative address can be valid without one, and the later host comparisons need it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !acceptableScheme(url))
        return std::nullopt;
    return url;
}

bool sameHost(const QUrl& a, const QUrl& b)
{
    // Only the host is compared, without regard to case. Ports may differ, and the scheme is left
    // to acceptableScheme.
    return a.host().compare(b.host(), Qt::CaseInsensitive) == 0;
}

// Because it never returns, callers can dereference an optional right after the check that calls
// it. It is meant for code running under a catch that turns the exception into a failed future.
[[noreturn]] void fail(const char* code, const QString& detail = {})
{
    throw AppUpdateException(QString::fromLatin1(code), detail);
}

// The counterpart of fail for functions that return a future: the caller gets one that has already
// failed, and no exception is thrown at the call.
template <class T>
QFuture<T> failed(const char* code, const QString& detail = {})
{
    return QtFuture::makeExceptionalFuture<T>(
        std::make_exception_ptr(AppUpdateException(QString::fromLatin1(code), detail)));
}

// A transport failure (no answer, connection lost, name lookup, TLS), as
// opposed to an HTTP answer with an error status.
bool isTransportError(QNetworkReply::NetworkError error)
{
    // Relies on the order of Qt's enumeration, where connection and proxy errors come before
    // ContentAccessDenied and HTTP errors from there on. HostNotFoundError is a transport error,
    // ContentNotFoundError is not. OperationCanceledError is one too, so an aborted reply counts
    // as such unless a flag says why it was aborted.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

// Allows a redirect only to the given host over an acceptable scheme; any
// other target ends the reply (refused is set).
void guardRedirects(QNetworkReply* reply, const QUrl& origin, std::shared_ptr<bool> refused)
{
    // The flag is shared because the finished handler reads it later: the aborted reply itself
    // shows only a cancellation, not the reason for it.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, origin, refused](const QUrl& target) {
        if (AppUpdaterIo::redirectAllowed(origin, reply->url().resolved(target))) {
            emit reply->redirectAllowed();
        } else {
            *refused = true;
            // Not from inside the reply's own signal: abort on the next turn.
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        }
    });
}

QNetworkRequest requestFor(const QUrl& url)
{
    QNetworkRequest request(url);
    // Under this policy Qt waits for redirectAllowed before following a redirect. guardRedirects
    // must therefore be connected for each request made here, or a redirect would never go on.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    // The bytes on the wire are the installer's: no transparent decompression.
    request.setRawHeader("accept-encoding", "identity");
    return request;
}

QString textOf(const Json& value)
{
    // A string is taken without quotes; anything else becomes its JSON text, so a version sent as
    // the number 3 reaches the version parser as "3".
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// The feed document read by its rules; any breach is "manifest".
AppUpdate readFeed(const QByteArray& body, const QUrl& feed)
{
    Json json;
    try {
        json = Json::parse(body.constData(), body.constData() + body.size());
    } catch (const Json::exception&) {
        fail("manifest", QStringLiteral("feed is not JSON"));
    }
    if (!json.is_object())
        fail("manifest", QStringLiteral("feed is not an object"));

    const auto versionIt = json.find("version");
    // A missing version and one that does not parse end in the same failure below.
    const std::optional<ReleaseVersion> version =
        versionIt == json.end() ? std::nullopt : ReleaseVersion::tryParse(textOf(*versionIt));
    if (!version)
        fail("manifest", QStringLiteral("bad version"));

    const auto urlIt = json.find("url");
    const std::optional<QUrl> url =
        urlIt != json.end() && urlIt->is_string() ? parseAddress(textOf(*urlIt)) : std::nullopt;
    if (!url)
        fail("manifest", QStringLiteral("bad url"));

    const auto shaIt = json.find("sha256");
    if (shaIt == json.end() || !shaIt->is_string())
        fail("manifest", QStringLiteral("bad sha256"));
    // Upper-case digits are accepted and lowered here, because the computed hashes they are
    // compared with come from toHex, which writes lower case.
    const QString sha = textOf(*shaIt).toLower();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (!hex.match(sha).hasMatch())
        fail("manifest", QStringLiteral("bad sha256"));

    const auto sizeIt = json.find("size");
    // A number with a fraction part, even 12.0, is not an integer to the parser and is refused.
    if (sizeIt == json.end() || !sizeIt->is_number_integer())
        fail("manifest", QStringLiteral("bad size"));
    // An unsigned value above the qint64 range would turn negative in the cast, so it is capped at
    // 2^62 first: 18446744073709551615 becomes 4611686018427387904. Negative numbers take the
    // signed branch and fail the lower limit.
    const qint64 size = sizeIt->is_number_unsigned() ? qint64(std::min<std::uint64_t>(sizeIt->get<std::uint64_t>(), 1ull << 62))
                                                     : qint64(sizeIt->get<std::int64_t>());
    if (size < 1 || size > AppUpdaterIo::maxInstallerBytes)
        fail("manifest", QStringLiteral("bad size"));

    std::optional<QString> notes;
    const auto notesIt = json.find("notes");
    // Notes are optional: a value that is not text, or only blanks, counts as no notes and does
    // not fail the feed.
    if (notesIt != json.end() && notesIt->is_string()) {
        const QString trimmed = textOf(*notesIt).trimmed();
        if (!trimmed.isEmpty())
            notes = trimmed;
    }

    // download() makes this check again, since the update it is given comes from its caller.
    if (!sameHost(*url, feed))
        fail("manifest", QStringLiteral("installer on another host"));
    return AppUpdate{*version, AppInstaller{*url, sha, size}, notes};
}

// Gives the hash as lower-case hexadecimal and the file's size through the pointer. The hash reads
// from the open file itself, so the installer is not loaded into memory as a whole.
QString sha256Of(const QString& path, qint64* size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("download", QStringLiteral("installer unreadable"));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        fail("download", QStringLiteral("installer unreadable"));
    *size = file.size();
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

// One installer download: streams the body into the file, counting and
// hashing as it goes, with the header and stall limits.
class InstallerDownload : public QObject
{
public:
    // The job starts on construction and deletes itself when settled. If it fails in here,
    // future() can still be called afterwards, because deleteLater waits for the event loop.
    InstallerDownload(QNetworkAccessManager* network, AppInstaller installer, QString path,
                      AppUpdater::Progress onProgress, const AppUpdaterIo::Settings& settings, QObject* parent)
        : QObject(parent),
          _installer(std::move(installer)),
          _path(std::move(path)),
          _onProgress(std::move(onProgress)),
          _hash(QCryptographicHash::Sha256)
    {
        // Started before anything can fail, so that finishWith always settles a running promise.
        _promise.start();
        try {
            // The file comes before the request: if it cannot be created, nothing is sent.
            // finishWith then runs with _reply still null and allows for that.
            _file = PrivateFolder::createFile(_path);
        } catch (const std::exception& error) {
            finishWith("download", QString::fromUtf8(error.what()));
            return;
        }
        QNetworkRequest request = requestFor(_installer.url);
        request.setRawHeader("accept", "application/octet-stream");
        _reply = network->get(request);
        // Read as it comes: a bounded buffer holds the sender back instead
        // of collecting the whole installer in memory.
        _reply->setReadBufferSize(4 << 20);
        guardRedirects(_reply, _installer.url, _redirectRefused);

        _headerTimer.setSingleShot(true);
        _headerTimer.setInterval(settings.headerTimeout);
        _stallTimer.setSingleShot(true);
        _stallTimer.setInterval(settings.stallTimeout);
        connect(&_headerTimer, &QTimer::timeout, this, [this] { abortWith("network", QStringLiteral("no headers in time")); });
        connect(&_stallTimer, &QTimer::timeout, this, [this] { abortWith("network", QStringLiteral("download stalled")); });
        connect(_reply, &QNetworkReply::metaDataChanged, this, [this] { onHeaders(); });
        connect(_reply, &QNetworkReply::readyRead, this, [this] { onData(); });
        connect(_reply, &QNetworkReply::finished, this, [this] { onFinished(); });
        // Runs on through redirects, since only a status outside 3xx stops it; the limit covers
        // the whole way to the final headers.
        _headerTimer.start();
    }

    QFuture<void> future() { return _promise.future(); }

private:
    void onHeaders()
    {
        // Called from both metaDataChanged and onData; the flag makes the final headers count
        // once.
        if (_done || _headersSeen)
            return;
        const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return;
        const int code = status.toInt();
        if (code >= 300 && code < 400)
            return; // a redirect in progress
        _headersSeen = true;
        _headerTimer.stop();
        if (code != 200) {
            abortWith("download", QStringLiteral("status %1").arg(code));
            return;
        }
        const QVariant length = _reply->header(QNetworkRequest::ContentLengthHeader);
        // A missing length is accepted, because the bytes are counted anyway. A declared length
        // that differs from the feed's size ends the download before any of the body is written.
        if (length.isValid() && length.toLongLong() != _installer.size) {
            abortWith("download", QStringLiteral("declared length %1").arg(length.toLongLong()));
            return;
        }
        _stallTimer.start();
    }

    void onData()
    {
        if (_done)
            return;
        // Body bytes may be handled before the headers were. If onHeaders still sees no status or
        // a redirect, the bytes are left unread, so the body of a redirect never reaches the file.
        if (!_headersSeen) {
            onHeaders();
            if (_done || !_headersSeen)
                return;
        }
        // Restarted whenever data arrives: it limits the silence between two pieces, not the
        // length of the download.
        _stallTimer.start();
        const QByteArray chunk = _reply->readAll();
        if (chunk.isEmpty())
            return;
        _total += chunk.size();
        // Tested before the write, so the file never grows past the announced size. With a size of
        // 1000 and pieces of 600 and 500, the second makes 1100 and ends the download with 600
        // bytes on disk.
        if (_total > _installer.size) {
            abortWith("download", QStringLiteral("more bytes than announced"));
            return;
        }
        if (_file->write(chunk) != chunk.size()) {
            abortWith("download", QStringLiteral("cannot write the installer"));
            return;
        }
        // The hash takes the same bytes in the same order as the file, so no second read is needed
        // at the end.
        _hash.addData(chunk);
        if (_onProgress)
            _onProgress(double(_total) / double(_installer.size));
    }

    void onFinished()
    {
        if (_done)
            return;
        // Takes what is still buffered in the reply. This can itself fail the download, hence the
        // second look at _done.
        onData();
        if (_done)
            return;
        const QNetworkReply::NetworkError error = _reply->error();
        // Must come before the error checks: the refusal aborted the reply, and its cancellation
        // would otherwise be reported as "network".
        if (*_redirectRefused) {
            // The connection was cut in the middle of a redirect; the next
            // download must not be handed what is left of it.
            if (QNetworkAccessManager* network = _reply->manager())
                network->clearConnectionCache();
            finishWith("download", QStringLiteral("redirect refused"));
            return;
        }
        // No final headers were seen. An HTTP answer with an error status is "download"; no answer
        // at all, or a connection that failed, is "network".
        if (error != QNetworkReply::NoError && !_headersSeen) {
            const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (status.isValid() && !isTransportError(error))
                finishWith("download", QStringLiteral("status %1").arg(status.toInt()));
            else
                finishWith("network", _reply->errorString());
            return;
        }
        // Once the headers were accepted, a connection lost in the body is "download".
        if (error != QNetworkReply::NoError) {
            finishWith("download", _reply->errorString());
            return;
        }
        // QFile buffers its writes, so a full disk may show only here, after each write seemed to
        // succeed.
        if (!_file->flush()) {
            finishWith("download", QStringLiteral("cannot write the installer"));
            return;
        }
        _file->close();
        // Catches a body that ended early without a network error, which can happen when no length
        // was declared.
        if (_total != _installer.size) {
            finishWith("download", QStringLiteral("received %1 of %2 bytes").arg(_total).arg(_installer.size));
            return;
        }
        if (QString::fromLatin1(_hash.result().toHex()) != _installer.sha256) {
            finishWith("checksum");
            return;
        }
        // The last piece may already have reported 1.0 from onData, before the hash was compared;
        // this call comes after the comparison.
        if (_onProgress)
            _onProgress(1.0);
        finishWith(nullptr);
    }

    void abortWith(const char* code, const QString& detail)
    {
        if (_done)
            return;
        // Settled before the abort, because abort() emits finished at once. onFinished then sees
        // _done and returns, and the given code stands instead of the cancellation.
        finishWith(code, detail);
        if (_reply)
            _reply->abort();
    }

    // Settles the download once: success (no code), or the failure after
    // the partial file is gone.
    void finishWith(const char* code, const QString& detail = {})
    {
        if (_done)
            return;
        _done = true;
        _headerTimer.stop();
        _stallTimer.stop();
        if (code) {
            // Closed before it is removed, since Windows does not delete a file that is still
            // open.
            if (_file)
                _file->close();
            QFile::remove(_path);
            _promise.setException(std::make_exception_ptr(AppUpdateException(QString::fromLatin1(code), detail)));
        }
        _promise.finish();
        if (_reply)
            _reply->deleteLater();
        // Deferred because this runs inside signals of the reply and of the timers, and the timers
        // are members of this object.
        deleteLater();
    }

    AppInstaller _installer;
    QString _path;
    AppUpdater::Progress _onProgress;
    QCryptographicHash _hash;
    QPromise<void> _promise;
    std::unique_ptr<QFile> _file;
    // The reply belongs to the network manager, not to this object, so the pointer must turn null
    // if the manager deletes it first.
    QPointer<QNetworkReply> _reply;
    std::shared_ptr<bool> _redirectRefused = std::make_shared<bool>(false);
    QTimer _headerTimer;
    QTimer _stallTimer;
    qint64 _total = 0;
    bool _headersSeen = false;
    bool _done = false;
};

AppUpdaterIo::AppUpdaterIo(Settings settings, QObject* parent)
    : QObject(parent), _settings(std::move(settings)), _network(new QNetworkAccessManager(this))
{
    // A version or address that cannot be read leaves its member empty instead of throwing;
    // hasFeed() is then false and check() fails "unsupported".
    _current = ReleaseVersion::tryParse(_settings.currentVersion);
    _feed = parseAddress(_settings.feedUrl);
}

AppUpdaterIo::~AppUpdaterIo()
{
    dispose();
}

QString AppUpdaterIo::currentVersion() const
{
    return _current ? _current->toString() : QString();
}

bool AppUpdaterIo::hasFeed() const
{
    return _current && _feed;
}

bool AppUpdaterIo::supported() const
{
    return hasFeed() && _settings.launcher != nullptr;
}

bool AppUpdaterIo::redirectAllowed(const QUrl& origin, const QUrl& target)
{
    // The target must already be absolute. guardRedirects resolves it first, because a relative
    // one has no host to compare.
    return target.isValid() && sameHost(target, origin) && acceptableScheme(target);
}

QString AppUpdaterIo::downloadFolder() const
{
    // Both a missing function and an empty answer from it fall back to the system's temporary
    // folder.
    const QString temp = _settings.tempDirectory ? _settings.tempDirectory() : QString();
    return QDir(temp.isEmpty() ? QDir::tempPath() : temp).filePath(QStringLiteral("varnoq-update"));
}

QString AppUpdaterIo::installerFileName(const ReleaseVersion& version)
{
    // A version written as 1.2.3+4 gives Varnoq-Setup-1.2.3.4.exe.
    return QStringLiteral("Varnoq-Setup-") + version.toString().replace(u'+', u'.') + QStringLiteral(".exe");
}

QFuture<std::optional<AppUpdate>> AppUpdaterIo::check()
{
    if (!hasFeed())
        return failed<std::optional<AppUpdate>>("unsupported");
    if (_disposed)
        return failed<std::optional<AppUpdate>>("network", QStringLiteral("closed"));

    QNetworkRequest request = requestFor(*_feed);
    request.setRawHeader("accept", "application/json");
    request.setRawHeader("cache-control", "no-cache");
    QNetworkReply* reply = _network->get(request);
    auto refused = std::make_shared<bool>(false);
    guardRedirects(reply, *_feed, refused);
    // Set before the abort, because abort() runs the finished handler at once and the handler must
    // already see the reason.
    auto timedOut = std::make_shared<bool>(false);
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    // The timer is not stopped when headers arrive, so here the header limit covers the whole
    // feed, body included. As the reply's child it goes away with the reply.
    timer->start(_settings.headerTimeout);

    auto promise = std::make_shared<QPromise<std::optional<AppUpdate>>>();
    promise->start();
    const QUrl feed = *_feed;
    const std::optional<ReleaseVersion> current = _current;
    const QString folder = downloadFolder();
    // With this object as context the handler is not called once the updater is gone. The
    // destructor aborts open replies through dispose() first, so their futures are still settled.
    connect(reply, &QNetworkReply::finished, this, [reply, promise, refused, timedOut, feed, current, folder] {
        reply->deleteLater();
        try {
            // The two reasons for aborting the reply itself come first; both look like a cancelled
            // transfer and would otherwise end as the general "network" failure below.
            if (*timedOut)
                fail("network", QStringLiteral("feed timed out"));
            if (*refused)
                fail("manifest", QStringLiteral("feed redirect refused"));
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // The error is tested along with the status, because a connection can break in the
            // body after a 200.
            if (!status.isValid() || isTransportError(reply->error()))
                fail("network", reply->errorString());
            if (status.toInt() != 200)
                fail("manifest", QStringLiteral("feed status %1").arg(status.toInt()));
            const AppUpdate update = readFeed(reply->readAll(), feed);
            // An equal version compares as 0 and is not offered.
            if (update.version.compareTo(*current) > 0) {
                promise->addResult(std::optional<AppUpdate>(update));
            } else {
                // Nothing newer: a leftover installer has no use any more.
                PrivateFolder::removeTree(folder);
                promise->addResult(std::optional<AppUpdate>());
            }
        } catch (...) {
            // Passes on the coded failures thrown by fail and readFeed, and anything else thrown
            // on the way, so that the promise is finished in either case.
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return promise->future();
}

QFuture<void> AppUpdaterIo::download(const AppUpdate& update, Progress onProgress)
{
    if (!_feed || !sameHost(update.installer.url, *_feed) || !acceptableScheme(update.installer.url))
        return failed<void>("manifest", QStringLiteral("installer on another host"));
    if (_disposed)
        return failed<void>("network", QStringLiteral("closed"));

    const QString folder = downloadFolder();
    // The previous installer is removed and forgotten before the new download starts. If this one
    // fails, install() finds nothing to start, not an older file.
    PrivateFolder::removeTree(folder);
    _installerFile.reset();
    _installerInfo.reset();
    try {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        PrivateFolder::ensure(folder);
    } catch (const std::exception& error) {
        return failed<void>("download", QString::fromUtf8(error.what()));
    }

    const QString path = QDir(folder).filePath(installerFileName(update.version));
    auto* job = new InstallerDownload(_network, update.installer, path, std::move(onProgress), _settings, this);
    // Copied for the continuation, which runs after the caller's update may be gone.
    const AppInstaller installer = update.installer;
    // The download is the updater's child; the continuation runs on the UI
    // thread and looks for the updater first.
    return job->future().then(uiThread(), [self = QPointer<AppUpdaterIo>(this), path, installer] {
        if (!self)
            return;
        // Reached only after a successful download: on failure the continuation is skipped and its
        // exception goes on to the caller's future.
        self->_installerFile = path;
        self->_installerInfo = installer;
    });
}

QFuture<void> AppUpdaterIo::install()
{
    // The members alone are not enough: check() removes the folder when there is nothing newer,
    // but leaves them set.
    if (!_installerFile || !_installerInfo || !QFileInfo::exists(*_installerFile))
        return failed<void>("download", QStringLiteral("no verified installer"));
    const QString path = *_installerFile;
    try {
        // The file may have waited hours in a shared folder: check it again
        // right before it runs.
        qint64 size = -1;
        const QString sha = sha256Of(path, &size);
        // After a mismatch the file and the record of it are dropped, so a repeated install()
        // fails "download" until a new download succeeds.
        if (size != _installerInfo->size || sha != _installerInfo->sha256) {
            QFile::remove(path);
            _installerFile.reset();
            _installerInfo.reset();
            fail("checksum", QStringLiteral("installer changed on disk"));
        }
        // A missing launcher and one that could not start the file give the same failure. The
        // verified file stays recorded, so install() can be tried again.
        if (!_settings.launcher || !_settings.launcher->startDetached(path, kInstallerArguments))
            fail("install", QStringLiteral("installer did not start"));
    } catch (...) {
        return QtFuture::makeExceptionalFuture<void>(std::current_exception());
    }

    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    const auto exit = _settings.exit;
    // The exit is delayed and runs from the event loop, so the caller gets the future first.
    // std::exit does not return, so the promise is finished here only when an exit function was
    // set and has returned.
    QTimer::singleShot(_settings.exitDelay, this, [exit, promise] {
        if (exit)
            exit(0);
        else
            std::exit(0);
        promise->finish();
    });
    return promise->future();
}

void AppUpdaterIo::dispose()
{
    if (_disposed)
        return;
    // Set before the aborts, because they run finished handlers at once; a new check() or
    // download() started from one of those must already find the updater closed.
    _disposed = true;
    // The replies are listed once before the loop. The handlers only schedule their deletion, so
    // the pointers stay valid while it runs.
    const auto replies = _network->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies)
        reply->abort();
}

std::shared_ptr<AppUpdater> createAppUpdater()
{
    // The launcher is left unset, so supported() is false here even if the version and the feed
    // address can be read.
    AppUpdaterIo::Settings settings;
    settings.currentVersion = QStringLiteral(VARNOQ_APP_VERSION);
    settings.feedUrl = QStringLiteral(VARNOQ_UPDATE_FEED_URL);
    // No installer launcher on this platform: updates are not supported.
    return std::make_shared<AppUpdaterIo>(std::move(settings));
}

} // namespace varnoq
