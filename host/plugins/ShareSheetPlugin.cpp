#include "ShareSheetPlugin.h"

#include "../../platform/UiEngine.h"
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
namespace varnoq::host {

ShareSheetPlugin::ShareSheetPlugin(QObject* engine)
    : NativePlugin(platform::kShareSheetPlugin, engine)
{
}

bool ShareSheetPlugin::shareFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

} // namespace varnoq::host
