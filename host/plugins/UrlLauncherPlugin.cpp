/*
 * Opens links in the browser after checking scheme and host; launch parses the text and
 * isWebAddress decides.
 */
#include "UrlLauncherPlugin.h"

#include "../../platform/UiEngine.h"
#include <QDesktopServices>
#include <QUrl>
namespace varnoq::host {

UrlLauncherPlugin::UrlLauncherPlugin(QObject* engine)
    : NativePlugin(platform::kUrlLauncherPlugin, engine)
{
}

bool UrlLauncherPlugin::isWebAddress(const QUrl& url)
{
    // The host check refuses a web scheme with nothing behind it.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

bool UrlLauncherPlugin::launch(const QString& url)
{
    // Strict parsing rejects malformed text that the default mode would try to correct.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!isWebAddress(parsed))
        return false;
    return QDesktopServices::openUrl(parsed);
}

} // namespace varnoq::host
