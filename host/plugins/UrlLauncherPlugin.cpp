#include "UrlLauncherPlugin.h"

#include "../../platform/UiEngine.h"
#include <QDesktopServices>
#include <QUrl>
namespace varnoq::host {

UrlLauncherPlugin::UrlLauncherPlugin(QObject* engine)
    : NativePlugin(platform::kUrlLauncherPlugin, engine)
{
}

bool UrlLauncherPlugin::launch(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

} // namespace varnoq::host
