#include "data/update/AppUpdaterIo.h"

#include "data/update/AppUpdateException.h"

#include <QDir>
#include <QNetworkAccessManager>

namespace varnoq {

AppUpdaterIo::AppUpdaterIo(Settings settings, QObject* parent)
    : QObject(parent), _settings(std::move(settings)), _network(new QNetworkAccessManager(this))
{
    _current = ReleaseVersion::tryParse(_settings.currentVersion);
    const QUrl feed(_settings.feedUrl, QUrl::StrictMode);
    if (feed.isValid() && feed.scheme() == u"https" && !feed.host().isEmpty())
        _feed = feed;
}

AppUpdaterIo::~AppUpdaterIo() = default;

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

QFuture<std::optional<AppUpdate>> AppUpdaterIo::check()
{
    return QtFuture::makeExceptionalFuture<std::optional<AppUpdate>>(
        std::make_exception_ptr(AppUpdateException(QStringLiteral("unsupported"))));
}

QFuture<void> AppUpdaterIo::download(const AppUpdate&, Progress)
{
    return QtFuture::makeExceptionalFuture<void>(std::make_exception_ptr(AppUpdateException(QStringLiteral("download"))));
}

QFuture<void> AppUpdaterIo::install()
{
    return QtFuture::makeExceptionalFuture<void>(std::make_exception_ptr(AppUpdateException(QStringLiteral("download"))));
}

void AppUpdaterIo::dispose()
{
    _disposed = true;
}

QString AppUpdaterIo::downloadFolder() const
{
    const QString temp = _settings.tempDirectory ? _settings.tempDirectory() : QString();
    return QDir(temp.isEmpty() ? QDir::tempPath() : temp).filePath(QStringLiteral("varnoq-update"));
}

QString AppUpdaterIo::installerFileName(const ReleaseVersion& version)
{
    return QStringLiteral("Varnoq-Setup-") + version.toString().replace(u'+', u'.') + QStringLiteral(".exe");
}

std::shared_ptr<AppUpdater> createAppUpdater()
{
    AppUpdaterIo::Settings settings;
    settings.currentVersion = QStringLiteral(VARNOQ_APP_VERSION);
    settings.feedUrl = QStringLiteral(VARNOQ_UPDATE_FEED_URL);
    return std::make_shared<AppUpdaterIo>(std::move(settings));
}

} // namespace varnoq
